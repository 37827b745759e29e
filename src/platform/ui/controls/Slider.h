#pragma once

#include "platform/ui/controls/Selectable.h"

namespace quillon::platform {

template <class T>
class Reflection;

class RectTransform;

// A value between MinValue and MaxValue (whole numbers only, when asked) shown by a fill
// rectangle (its anchors, or its fill amount when it holds a filled image) and a handle, and set
// by pressing or dragging along it.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    QUILLON_COMPONENT(Slider)

public:
    static void Reflect(Reflection<Slider>& r);
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other) = default;

    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    Direction Dir = Direction::LeftToRight;
    UiEvent<float> OnValueChanged;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    // Clamped (and rounded for whole numbers); OnValueChanged when it changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnCloned(const CloneMap& map) override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int AxisIndex() const { return Dir == Direction::LeftToRight || Dir == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return Dir == Direction::RightToLeft || Dir == Direction::TopToBottom; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace quillon::platform
