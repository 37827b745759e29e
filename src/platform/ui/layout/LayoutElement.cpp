/*
 * Registers the fields of LayoutElement for reflection, each under a string that matches its
 * member name; the strings are separate literals, so renaming a member does not change its
 * registered name.
 */
#include "platform/ui/layout/LayoutElement.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void LayoutElement::Reflect(Reflection<LayoutElement>& r) {
    r.Field("IgnoreLayout", &LayoutElement::IgnoreLayout)
        .Field("MinWidth", &LayoutElement::MinWidth)
        .Field("MinHeight", &LayoutElement::MinHeight)
        .Field("PreferredWidth", &LayoutElement::PreferredWidth)
        .Field("PreferredHeight", &LayoutElement::PreferredHeight)
        .Field("FlexibleWidth", &LayoutElement::FlexibleWidth)
        .Field("FlexibleHeight", &LayoutElement::FlexibleHeight);
}

}  // namespace quillon::platform
