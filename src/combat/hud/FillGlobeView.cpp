/*
 * Shows a fraction as the fill of an image, taking the object's own Image when none is set.
 */
#include "combat/hud/FillGlobeView.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"

namespace quillon {

void FillGlobeView::Awake() {
    if (!Fill) Fill = GetGameObject()->GetComponent<platform::Image>();
}

void FillGlobeView::SetValue(float fraction) {
    // NaN is caught first because ordering comparisons with it are false, so clamp would not bring
    // it into range.
    value_ = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    if (Fill) Fill->SetFillAmount(value_);
}

void FillGlobeView::Reflect(platform::Reflection<FillGlobeView>& r) {
    r.Field("Fill", &FillGlobeView::Fill).Method("SetValue", &FillGlobeView::SetValue);
}

}  // namespace quillon
