/*
 * Checks the miner's state at intervals and shows an indicator above the building once enough is
 * ready. UpdateWorkStatus supplies the state and the collect action; a tap runs that action, and
 * the miner answers with a fresh state through the same method. LateUpdate places the indicator
 * and hides it when there is no state.
 */
#include "base/buildings/MinerOccupierView.h"

#include "platform/loop/Time.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/controls/Button.h"
#include "ui/widgets/CollectResourcesUIView.h"

namespace quillon {

void MinerOccupierView::UpdateWorkStatus(const std::optional<WorkStatus>& status, std::function<void()> workCollected) {
    action_ = [this, workCollected = std::move(workCollected)] {
        if (workCollected) workCollected();
        if (CollectEffect) CollectEffect->Play();
        if (indicator_) indicator_->SetActive(false);
    };
    // Raised before the state is replaced, so a listener that reads ShownWorkStatus still gets the
    // previous one.
    OnCollect.Invoke();
    status_ = status;
}

void MinerOccupierView::RunCollectAction() {
    if (action_) {
        // Collecting leads back into UpdateWorkStatus, which replaces action_. Running a copy
        // keeps the closure alive until it has played the effect and hidden the indicator.
        auto action = action_;
        action();
    }
}

void MinerOccupierView::ShowIndicator() {
    if (indicator_) {
        indicator_->SetActive(true);
        return;
    }
    if (!CollectIndicatorPrefab) return;
    platform::Transform* parent = Canvas ? Canvas->GetTransform() : GetTransform();
    platform::GameObject* indicator = platform::Instantiate(*CollectIndicatorPrefab, parent);
    if (!indicator) return;
    if (auto* bubble = indicator->GetComponentInChildren<CollectResourcesUIView>(true)) {
        // The indicator is made once and reused, so it calls RunCollectAction, which looks up the
        // current action, instead of holding one that later updates replace.
        bubble->Populate(status_ ? status_->Resource : nullptr, [this] { RunCollectAction(); });
    } else if (auto* button = indicator->GetComponentInChildren<platform::Button>(true)) {
        button->OnClick.AddListener([this] { RunCollectAction(); });
    }
    indicator_ = indicator;
}

void MinerOccupierView::LateUpdate() {
    counter_ += platform::Time::DeltaTime();
    if (CheckInterval <= counter_) {
        counter_ = 0.0f;
        // With a threshold of 0.1 and a capacity of 100, an amount of 10 shows nothing yet and
        // 10.5 does.
        if (status_ && status_->AmountToCollect() > status_->MinCollectThreshold * status_->Capacity) ShowIndicator();
    }
    if (indicator_ && indicator_->ActiveSelf()) {
        if (platform::Camera* camera = platform::Camera::Main()) {
            platform::Transform* top = TopPositioner ? TopPositioner.Get() : GetTransform();
            // Recomputed each frame while the indicator is active, so it follows the building as
            // the camera moves.
            platform::Vector3 screen = camera->WorldToScreenPoint(top->Position());
            screen.y += INDICATOR_OFFSET;
            indicator_->GetTransform()->SetPosition(screen);
        }
    }
    // A level-up clears the state, and this removes an indicator still showing from before.
    if (!status_ && indicator_) indicator_->SetActive(false);
}

void MinerOccupierView::Reflect(platform::Reflection<MinerOccupierView>& r) {
    r.Base<SlotOccupierView>().Field("CollectIndicatorPrefab", &MinerOccupierView::CollectIndicatorPrefab)
     .Field("CheckInterval", &MinerOccupierView::CheckInterval)
     .Field("CollectEffect", &MinerOccupierView::CollectEffect)
     .Field("OnCollect", &MinerOccupierView::OnCollect)
     .Method("RunCollectAction", &MinerOccupierView::RunCollectAction);
}

}  // namespace quillon
