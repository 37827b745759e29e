#pragma once

#include "platform/content/Reflection.h"
#include <functional>
#include <optional>

#include "base/buildings/SlotOccupierView.h"
#include "base/buildings/WorkStatus.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon {

// The view of a miner: shows a collect indicator over the building once enough is produced.
// The indicator is made from CollectIndicatorPrefab under Canvas (a CollectResourcesUIView, or
// any template with a button); tapping it collects.
class MinerOccupierView : public SlotOccupierView {
    QUILLON_COMPONENT(MinerOccupierView)

public:
    static void Reflect(platform::Reflection<MinerOccupierView>& r);
    // Pixels above the building's top point where the indicator stands.
    static constexpr float INDICATOR_OFFSET = 25.0f;

    platform::Template* CollectIndicatorPrefab = nullptr;
    // Seconds between checks of the produced amount.
    float CheckInterval = 1.0f;
    platform::Ref<platform::ParticleSystem> CollectEffect;
    platform::AuthoredEvent<> OnCollect;

    // Keeps the state and the collect action; the indicator runs the action, plays the effect
    // and hides itself. Raises OnCollect.
    void UpdateWorkStatus(const std::optional<WorkStatus>& status, std::function<void()> workCollected);
    // Runs the stored action (what tapping the indicator does).
    void RunCollectAction();

    platform::GameObject* Indicator() const { return indicator_.Get(); }
    const std::optional<WorkStatus>& ShownWorkStatus() const { return status_; }

    void LateUpdate() override;


private:
    void ShowIndicator();

    float counter_ = 0.0f;
    std::optional<WorkStatus> status_;
    std::function<void()> action_;
    platform::Ref<platform::GameObject> indicator_;
};

}  // namespace quillon
