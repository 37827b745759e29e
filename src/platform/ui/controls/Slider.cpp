/*
 * Maps a number between two limits to the anchors of a fill and a handle, and a pointer position
 * back to that number. A press or drag goes through UpdateDrag, which turns the screen point into
 * a fraction of the track, and SetNormalizedValue, which turns the fraction into a value. Set then
 * clamps, stores, redraws and notifies, in that order. The limits may be given in either order.
 */
#include "platform/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void Slider::OnCloned(const CloneMap& map) {
    // The base remaps TargetGraphic, which the clone needs as well.
    Selectable::OnCloned(map);
    FillRect = map.Remap(FillRect.Get());
    HandleRect = map.Remap(HandleRect.Get());
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the value inside the limits without telling listeners. Set returns early when nothing
    // changes, hence the separate redraw.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // A NaN would pass through the clamp and, being unequal to itself, count as a change on each
    // call.
    if (std::isnan(v)) v = minValue_;
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    const float c = std::clamp(v, lo, hi);
    if (!wholeNumbers_) return c;
    // Rounding may leave a fractional range: then the nearest whole number inside it.
    float whole = std::round(c);
    // With limits 1.2 and 3.7, 1.2 rounds to 1 and is raised to 2, while 3.7 rounds to 4 and is
    // lowered to 3. Between 1.2 and 1.8 there is no whole number, so 1.5 is returned as it is.
    if (whole < lo) whole = std::ceil(lo);
    if (whole > hi) whole = std::floor(hi);
    return whole >= lo && whole <= hi ? whole : c;
}

void Slider::SetMinValue(float v) {
    if (minValue_ == v) return;
    minValue_ = v;
    Set(value_, true);
    // Needed even if the value stays: 5 lies at 0.5 between 0 and 10, but at about 0.17 between 4
    // and 10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue_ == v) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (wholeNumbers_ == whole) return;
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    // Also ends the recursion when a listener sets the same value again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) OnValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    // Works for swapped limits too: from 10 to 0, the value 3 gives -7 / -10 = 0.7.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// Whole numbers snap afterwards: 0.34 between 0 and 10 gives 3.4, stored as 3, so the handle sits
// at 0.3.
void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float n = NormalizedValue();
    if (RectTransform* fill = FillRect.Get()) {
        Vector2 min(0.0f), max(1.0f);
        Image* image = fill->GetGameObject()->GetComponent<Image>();
        if (image && image->Type == Image::ImageType::Filled) {
            // A filled image shows the value by its fill amount and keeps its full anchors; other
            // fills are resized through the anchors.
            image->SetFillAmount(n);
        } else if (Reversed()) {
            // At 0.25 the fill spans 0.75 to 1, growing from the far end.
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = HandleRect.Get()) {
        Vector2 min(0.0f), max(1.0f);
        // Equal anchors pin the handle to one point along the axis, while it stays stretched
        // across the other.
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the value maps over: the fill's (or handle's) container, else the slider itself.
    const RectTransform* area = nullptr;
    // The container is measured because the fill's own rectangle changes with the value.
    if (RectTransform* fill = FillRect.Get(); fill && fill->GetGameObject()->Parent())
        area = RectTransform::Of(fill->GetGameObject()->Parent());
    else if (RectTransform* handle = HandleRect.Get(); handle && handle->GetGameObject()->Parent())
        area = RectTransform::Of(handle->GetGameObject()->Parent());
    if (!area) area = RectTransform::Of(this);
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocal(eventData.Position, local)) return;
    const Rect r = area->GetRect();
    const int axis = AxisIndex();
    const float size = r.Size()[axis];
    if (size <= 0.0f) return;
    // In a track starting at -100 and 200 long, a local -50 gives 50 / 200 = 0.25, or 0.75 when
    // reversed.
    float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.Button != PointerEventData::InputButton::Left) return;
    // The base runs first, so selection and the pressed state are settled before value listeners
    // are called.
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked on each drag event, so a slider disabled in mid-drag stops following the pointer.
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.Button != PointerEventData::InputButton::Left) return;
    UpdateDrag(eventData);
}

// Without the threshold, small movements count as dragging at once.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.UseDragThreshold = false; }

QUILLON_ENUM_NAMES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

void Slider::Reflect(Reflection<Slider>& r) {
    // A reflected write to Value uses the setter without notification, whereas one to a limit
    // notifies if it moves the value.
    r.Base<Selectable>()
        .Field("FillRect", &Slider::FillRect)
        .Field("HandleRect", &Slider::HandleRect)
        .Field("Dir", &Slider::Dir)
        .Property("MinValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property("MaxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Property("WholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Property("Value", &Slider::Value, &Slider::SetValueWithoutNotify)
        .Field("OnValueChanged", &Slider::OnValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

}  // namespace quillon::platform
