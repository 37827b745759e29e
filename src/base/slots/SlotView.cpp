/*
 * Shows a slot in the scene and passes its selection on. The slot pushes its look in through
 * ManipulateView, which sets or hides each image, and Select reports back to the slot class. The
 * link to the slot is undone when the view is destroyed.
 */
#include "base/slots/SlotView.h"

#include "base/slots/Slot.h"
#include "base/slots/SlotViewParameters.h"
#include "platform/ui/events/EventSystem.h"

namespace quillon {

void SlotView::Awake() {
    if (Background) initialBackground_ = Background->Sprite;
    if (UtilityIcon) initialIcon_ = UtilityIcon->Sprite;
    if (Outline) initialOutline_ = Outline->Sprite;
}

void SlotView::OnDestroy() {
    // Only the view the slot currently holds may unbind it; a slot that has since been given
    // another view keeps that one.
    if (Slot && Slot->View() == this) Slot->AssignNewView(nullptr);
    Slot = nullptr;
}

void SlotView::Select() {
    // Must come before SetSelected, which ignores its argument and reads the slot from the event
    // system's selected object.
    if (platform::EventSystem* events = platform::EventSystem::Current()) events->SetSelectedGameObject(GetGameObject());
    Slot::SetSelected(Slot);
}

namespace {
void Apply(platform::Image* image, const NullableBehavior<platform::SpritePtr>& value) {
    if (!image) return;
    if (value.HasValue()) {
        image->Sprite = *value.Value;
        image->GetGameObject()->SetActive(true);
    } else {
        // An absent value hides the image's object but leaves its old sprite in place.
        image->GetGameObject()->SetActive(false);
    }
}
}  // namespace

void SlotView::ManipulateView(const SlotViewParameters& parameters) {
    Apply(Background.Get(), parameters.Background);
    Apply(UtilityIcon.Get(), parameters.Icon);
    Apply(Outline.Get(), parameters.Outline);
}

void SlotView::TurnOff() {
    if (PSView) PSView->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    for (platform::Image* image : {Background.Get(), UtilityIcon.Get(), Outline.Get()}) {
        // This disables the image itself, not its object. ManipulateView only activates objects,
        // so a later status change does not bring the image back.
        if (image) image->SetEnabled(false);
    }
}

void SlotView::TurnOffSelectable() {
    if (Selectable) Selectable->SetActive(false);
}

platform::Transform* SlotView::BuildingAnchor() const {
    // Without a positioner, buildings are anchored at the view's own transform.
    if (TopPositioner) return TopPositioner.Get();
    return GetTransform();
}

void SlotView::Reflect(platform::Reflection<SlotView>& r) {
    r.Field("Background", &SlotView::Background)
     .Field("UtilityIcon", &SlotView::UtilityIcon)
     .Field("Outline", &SlotView::Outline)
     .Field("TopPositioner", &SlotView::TopPositioner)
     .Field("BasePositioner", &SlotView::BasePositioner)
     .Field("PSView", &SlotView::PSView)
     .Field("Selectable", &SlotView::Selectable)
     .Method("Select", &SlotView::Select)
     .Method("TurnOff", &SlotView::TurnOff)
     .Method("TurnOffSelectable", &SlotView::TurnOffSelectable);
}

}  // namespace quillon
