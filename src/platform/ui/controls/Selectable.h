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
    Color SelectedColor{1.0f, 0.8235294f, 0.3529412f, 1.0f};  // amber: where keyboard and gamepad are
    Color DisabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f;
};

// Base of the controls: the interactable flag (also gated by canvas groups), the state tint, and
// selection. With navigation Automatic a press selects the control in the event system, and the
// arrows, d-pad and stick move the selection to the nearest reachable control in their direction
// (see SelectableNavigation); with None it is never selected by the pointer nor navigated to.
// The Selected tint shows a selection made by navigation or code; a pointer's selection shows
// the pointer states. OnSelected and OnDeselected are raised when the event system selects or
// deselects its object.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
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
    void OnMove(AxisEventData& eventData) override;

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
    bool pointerSelection_ = false;  // the selection came from a pointer press
};

}  // namespace quillon::platform
