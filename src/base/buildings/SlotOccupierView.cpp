/*
 * Shows a building in the scene: it copies the model's template, attaches the copy to the slot's
 * view, swaps materials for placement shading and displays a construction timer.
 * SlotOccupierInstance drives it as its status changes. If the slot has no view yet, a routine
 * parks the building far away and places it later. The building is held weakly, so code here locks
 * data_ and copes with its absence.
 */
#include "base/buildings/SlotOccupierView.h"

#include <algorithm>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "platform/log/Log.h"
#include "platform/rendering/Camera.h"
#include "ui/widgets/BuildingProgressTimerView.h"

namespace quillon {

SlotOccupierView* SlotOccupierView::Create(SlotOccupierInstance& instance, Slot* slot) {
    SlotOccupierModel* model = instance.Model;
    if (!model || !model->ViewPrefab) return nullptr;
    platform::GameObject* copy = platform::Instantiate(*model->ViewPrefab);
    auto* view = copy ? copy->GetComponent<SlotOccupierView>() : nullptr;
    if (!view) {
        platform::Log::Error("The view template of " + model->ToString() +
                             " has no SlotOccupierView on its root; the building has no view. Add one to the template.");
        // Without this the unusable copy would stay in the scene with no owner.
        if (copy) platform::Destroy(copy);
        return nullptr;
    }
    view->data_ = instance.weak_from_this();
    view->renderer_ = view->GetComponentInChildren<platform::Renderer>(true);
    if (view->renderer_) {
        // Read before any shading, because Unshade puts exactly this list back.
        view->normalMaterials_ = view->renderer_->GetSharedMaterials();
        // A renderer drawn with the default material still has one material to shade.
        view->shadedMaterials_.assign(std::max<std::size_t>(view->normalMaterials_.size(), 1), model->BeforePlacementShader);
    }
    view->SetNewSlot(slot);
    return view;
}

bool SlotOccupierView::WaitingForSlotView() const {
    auto data = data_.lock();
    // A vanished building or a cleared slot counts as not waiting, so the routine ends instead of
    // waiting forever; PlaceOnSlotView then does nothing.
    return data && data->CurrentSlot() && !data->CurrentSlot()->View();
}

void SlotOccupierView::PlaceOnSlotView() {
    auto data = data_.lock();
    // The slot is read again after the wait rather than remembered from its start.
    Slot* slot = data ? data->CurrentSlot() : nullptr;
    SlotView* slotView = slot ? slot->View() : nullptr;
    if (!slotView) return;
    platform::Transform* anchor = slotView->BuildingAnchor();
    GetTransform()->SetParent(slotView->GetTransform());
    GetTransform()->SetPosition(anchor->Position());
}

platform::Routine SlotOccupierView::PlaceWhenSlotHasView() {
    GetTransform()->SetPosition(FAR_POINT);
    platform::WaitWhile wait([this] { return WaitingForSlotView(); });
    co_await wait;
    PlaceOnSlotView();
}

void SlotOccupierView::SetNewSlot(Slot* slot) {
    // Stops an older wait first, so it cannot move the view after a newer placement.
    placing_.Stop();
    if (!slot) return;
    if (slot->View()) {
        platform::Transform* anchor = slot->View()->BuildingAnchor();
        GetTransform()->SetParent(slot->View()->GetTransform());
        GetTransform()->SetPosition(anchor->Position());
        return;
    }
    placing_ = StartRoutine(PlaceWhenSlotHasView());
}

void SlotOccupierView::Construct(const BuildStatus& status) {
    shown_ = status;
    DuringConstruction.Invoke();
    // Removed before the template check, so a restarted construction never shows two timers, and a
    // view without ProgressPrefab still raises DuringConstruction.
    if (timer_) platform::Destroy(timer_.Get());
    timer_ = nullptr;
    if (!ProgressPrefab) return;
    platform::Transform* parent = TopPositioner ? TopPositioner.Get() : GetTransform();
    platform::Camera* camera = platform::Camera::Main();
    // The timer takes the camera's rotation as it is now, or its parent's when there is no main
    // camera.
    const platform::Quaternion facing = camera ? camera->GetTransform()->Rotation() : parent->Rotation();
    std::shared_ptr<SlotOccupierInstance> data = Data();
    const std::string name = data ? data->Name : GetGameObject()->Name();
    if (BuildingProgressTimerView* timer = BuildingProgressTimerView::Create(*ProgressPrefab, parent, facing, name, status)) {
        timer_ = timer->GetGameObject();
    }
}

void SlotOccupierView::Shade() {
    // Checking the first entry is enough, since Create fills the list with one material. Without
    // that material the normal look stays.
    if (!renderer_ || shadedMaterials_.empty() || !shadedMaterials_.front()) return;
    renderer_->SetSharedMaterials(shadedMaterials_);
}

void SlotOccupierView::Unshade() {
    if (renderer_) renderer_->SetSharedMaterials(normalMaterials_);
}

void SlotOccupierView::FinishConstrcution() {
    // A construction forced to finish early is not Ready yet, so it raises only
    // OnFinishConstruction; one that ran its full time raises both, this one first.
    if (shown_ && shown_->Ready()) OnFinishConstructionReal.Invoke();
    OnFinishConstruction.Invoke();
    if (timer_) platform::Destroy(timer_.Get());
    timer_ = nullptr;
}

void SlotOccupierView::Reflect(platform::Reflection<SlotOccupierView>& r) {
    r.Field("BasePositioner", &SlotOccupierView::BasePositioner)
     .Field("TopPositioner", &SlotOccupierView::TopPositioner)
     .Field("ProgressPrefab", &SlotOccupierView::ProgressPrefab)
     .Field("Canvas", &SlotOccupierView::Canvas)
     .Field("DuringConstruction", &SlotOccupierView::DuringConstruction)
     .Field("OnFinishConstruction", &SlotOccupierView::OnFinishConstruction)
     .Field("OnFinishConstructionReal", &SlotOccupierView::OnFinishConstructionReal);
}

}  // namespace quillon
