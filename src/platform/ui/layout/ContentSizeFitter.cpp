/*
 * Resizes the component's own rectangle, one axis per call, to the minimum or preferred size that
 * LayoutUtility reports for it; an Unconstrained axis or a missing RectTransform leaves it as it
 * is.
 */
#include "platform/ui/layout/ContentSizeFitter.h"

#include "platform/ui/layout/LayoutRebuilder.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = RectTransform::Of(this);
    if (!rt) return;
    const FitMode mode = axis == 0 ? HorizontalFit : VerticalFit;
    if (mode == FitMode::Unconstrained) return;
    const LayoutSizes sizes = LayoutUtility::GetSizes(rt, axis);
    // Unconstrained has already returned, so whatever is not MinSize here is PreferredSize.
    const float size = mode == FitMode::MinSize ? sizes.Min : sizes.Preferred;
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

QUILLON_ENUM_NAMES(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize)

void ContentSizeFitter::Reflect(Reflection<ContentSizeFitter>& r) {
    r.Field("HorizontalFit", &ContentSizeFitter::HorizontalFit).Field("VerticalFit", &ContentSizeFitter::VerticalFit);
}

}  // namespace quillon::platform
