/*
 * Turns pointer, selection and move events into one visual state and fades the target graphic to
 * that state's tint. The handlers record flags, and EvaluateAndTransition derives the state from
 * them afresh, so no current state is stored that could go stale. Selection is a round trip: the
 * control asks the event system for it, and hasSelection_ becomes true only when OnSelect comes
 * back. Requests are skipped while the event system is already changing its selection, for example
 * when a listener of OnSelected calls in.
 */
#include "platform/ui/controls/Selectable.h"

#include "platform/object/GameObject.h"
#include "platform/loop/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/controls/SelectableNavigation.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Copies the settings only. The pointer and selection flags keep their defaults and the two events
// start without listeners, so a copy of a pressed, selected control is neither.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      IMoveHandler(other),
      Transition(other.Transition),
      Colors(other.Colors),
      TargetGraphic(other.TargetGraphic),
      Navigation(other.Navigation),
      interactable_(other.interactable_) {}

// The copied reference still names the source's graphic; without the remap the clone would tint
// the original.
void Selectable::OnCloned(const CloneMap& map) { TargetGraphic = map.Remap(TargetGraphic.Get()); }

void Selectable::Awake() {
    // Fills a gap only, so a graphic assigned beforehand is kept.
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    // Set before the selection is dropped, so the tint evaluated in OnDeselect is already the
    // disabled one.
    interactable_ = interactable;
    if (!interactable_) {
        // A control that stops taking input gives up the selection.
        EventSystem* system = EventSystem::Current();
        if (system && system->CurrentSelectedGameObject() == GetGameObject() && !system->AlreadySelecting())
            system->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject()); }

// The order of the tests is the priority. A held control under the pointer is Pressed, one
// selected by navigation stays Selected while hovered, and one selected by a press falls back to
// Normal once the pointer is released and leaves.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_ && !pointerSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition() {
    if (!IsActiveAndEnabled()) return;
    DoStateTransition(CurrentSelectionState());
}

void Selectable::DoStateTransition(SelectionState state) {
    if (Transition != TransitionKind::ColorTint) return;
    Graphic* graphic = TargetGraphic.Get();
    if (!graphic) return;
    // Also the fallback for a value outside the enum.
    Color c = Colors.NormalColor;
    switch (state) {
        case SelectionState::Normal: c = Colors.NormalColor; break;
        case SelectionState::Highlighted: c = Colors.HighlightedColor; break;
        case SelectionState::Pressed: c = Colors.PressedColor; break;
        case SelectionState::Selected: c = Colors.SelectedColor; break;
        case SelectionState::Disabled: c = Colors.DisabledColor; break;
    }
    graphic->CrossFadeColor(c * Colors.ColorMultiplier, Colors.FadeDuration, true, true);
}

void Selectable::Select() {
    EventSystem* system = EventSystem::Current();
    if (!system || system->AlreadySelecting()) return;
    system->SetSelectedGameObject(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && Navigation != NavigationMode::None) {
        EventSystem* system = EventSystem::Current();
        if (system && !system->AlreadySelecting()) system->SetSelectedGameObject(GetGameObject(), eventData);
        // Pressed while already selected by navigation: the pointer has it now.
        if (hasSelection_) pointerSelection_ = true;
    }
    // Recorded even when the control is not interactable, where the state still reads Disabled. It
    // comes after the selection request, so the last transition of an interactable control's press
    // shows Pressed.
    pointerDown_ = true;
    EvaluateAndTransition();
}

// Does not ask whether the control is interactable, so a press that began before it was disabled
// is still cleared.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
    (void)eventData;
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
    (void)eventData;
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData& eventData) {
    hasSelection_ = true;
    // The type of the event data tells the source: a press hands over its PointerEventData, a move
    // its AxisEventData, and Select() hands over none.
    pointerSelection_ = dynamic_cast<PointerEventData*>(&eventData) != nullptr;
    EvaluateAndTransition();
    // Raised last, so listeners see the updated flags.
    OnSelected.Invoke(eventData);
}

void Selectable::OnDeselect(BaseEventData& eventData) {
    // pointerSelection_ may stay set: it is read only while hasSelection_ is true, and the next
    // OnSelect rewrites it.
    hasSelection_ = false;
    EvaluateAndTransition();
    OnDeselected.Invoke(eventData);
}

void Selectable::OnMove(AxisEventData& eventData) {
    if (Navigation == NavigationMode::None) return;
    Selectable* next = SelectableNavigation::InDirection(*this, eventData.MoveVector());
    EventSystem* system = eventData.System.Get();
    if (!next || !system || system->AlreadySelecting()) return;
    system->SetSelectedGameObject(next->GetGameObject(), eventData);
    // Marked used only once a new selection has been requested; a move with nothing ahead leaves
    // the event unused.
    eventData.Use();
}

void Selectable::OnEnable() {
    // Navigation searches the UI system's list, so a control can be navigated to only after this.
    if (Engine* engine = Engine::Current()) engine->Service<UiSystem>().AddSelectable(this);
    // Transitions are skipped while the control is disabled, so the tint may be out of date by
    // now.
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    if (Engine* engine = Engine::Current()) {
        if (UiSystem* ui = engine->FindService<UiSystem>()) ui->RemoveSelectable(this);
    }
    // Forgotten here so that a control hidden under a held pointer does not come back Pressed or
    // Highlighted.
    pointerInside_ = false;
    pointerDown_ = false;
    // Still enabled and active: the control is being destroyed (alone, with its scene or with the
    // engine). No events then, listeners may be gone already; a destroyed selection reads as none.
    if (Enabled() && GetGameObject()->ActiveInHierarchy()) {
        hasSelection_ = false;
        return;
    }
    // A hidden or disabled control gives up the selection. The event system's deselect skips
    // this component (it no longer counts as enabled), so it is told directly.
    EventSystem* system = EventSystem::Current();
    if (system && system->CurrentSelectedGameObject() == GetGameObject() && !system->AlreadySelecting())
        system->SetSelectedGameObject(nullptr);
    // Still set when the event system skipped this component or was busy selecting. The test keeps
    // OnDeselected from being raised twice for one selection.
    if (hasSelection_) {
        BaseEventData data(system);
        OnDeselect(data);
    }
}

QUILLON_ENUM_NAMES(Selectable::TransitionKind, None, ColorTint)
QUILLON_ENUM_NAMES(Selectable::NavigationMode, None, Automatic)
QUILLON_FIELDS_OF(ColorBlock, NormalColor, HighlightedColor, PressedColor, SelectedColor, DisabledColor,
                  ColorMultiplier, FadeDuration)

void Selectable::Reflect(Reflection<Selectable>& r) {
    // Bound to the setter, so a reflected write also gives up the selection and refreshes the
    // tint. The plain fields have no setter, and a new colour shows at the next transition.
    r.Property("Interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Field("Transition", &Selectable::Transition)
        .Field("Colors", &Selectable::Colors)
        .Field("TargetGraphic", &Selectable::TargetGraphic)
        .Field("Navigation", &Selectable::Navigation)
        .Field("OnSelected", &Selectable::OnSelected)
        .Field("OnDeselected", &Selectable::OnDeselected)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace quillon::platform
