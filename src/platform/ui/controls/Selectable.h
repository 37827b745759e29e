#pragma once

#include "platform/object/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UiEvent.h"

namespace quillon::platform {

template <class T>
class Reflection;

class Graphic;

// Colours a control's target graphic is tinted with in each state.
struct ColorBlock {
    Color NormalColor = Color::WHITE;
    Color HighlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color PressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color SelectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color DisabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f;
};

// Base of the controls: the interactable flag (also gated by canvas groups), the state tint, and
// selection. With navigation Automatic a press selects the control in the event system; with
// None it is never selected by the pointer. OnSelected and OnDeselected are raised when the
// event system selects or deselects its object.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    static void Reflect(Reflection<Selectable>& r);
    enum class TransitionKind { None, ColorTint };
    enum class NavigationMode { None, Automatic };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    TransitionKind Transition = TransitionKind::ColorTint;
    ColorBlock Colors;
    Ref<Graphic> TargetGraphic;
    NavigationMode Navigation = NavigationMode::Automatic;

    UiEvent<BaseEventData&> OnSelected;
    UiEvent<BaseEventData&> OnDeselected;

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool HasSelection() const { return hasSelection_; }
    // Makes this control the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

protected:
    void EvaluateAndTransition();
    virtual void DoStateTransition(SelectionState state);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace quillon::platform
