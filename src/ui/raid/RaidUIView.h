#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

struct Bot;
class CounterUI;
class Modal;
class ResourceBarView;
class UnlockedAbilitiesIndicators;

// The raid HUD: hero health and shield, the loot gathered so far, the countdown, progress and
// stars, experience, the flee button with its surrender dialog and the resume dialog shown after
// the game was paused. It shows values through the getters the raid gives it and changes the
// raid only through the flee callback.
class RaidUIView : public platform::Behaviour {
    QUILLON_COMPONENT(RaidUIView)

public:
    struct Getters {
        std::function<float()> gatheredResourcesNorm;
        std::function<int()> extraGold;
        std::function<float()> battleProgress;
        std::function<float()> normalizedPlayerHP;
        std::function<float()> normalizedPlayerShield;
        std::function<float()> maxPlayerHP;
        std::function<int()> currentXp;
        std::function<int()> nextLevelXp;
    };

    static void Reflect(platform::Reflection<RaidUIView>& r);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    void Initialize(const Bot& bot, Getters getters, float timer, std::span<const ResourceAmountTuple> resources,
                    std::function<void()> fleeAction);
    void UpdateExtraGold(int amount);
    void UpdateXp(int current, int nextLevel);
    void UpdateTime(float time);
    void ShowFleeModal();
    void ShowResumeModal();
    // The raid's ability indicators (in the HUD's tree); none without them.
    UnlockedAbilitiesIndicators* Indicators() const;
    Modal* FleeModal() const { return _fleeModalInstance.Get(); }

    platform::Ref<platform::TextLabel> TotalDamage;
    platform::Ref<platform::TextLabel> CurrentPlayerHP;
    platform::Ref<platform::Slider> PlayerHP;
    platform::Ref<platform::GameObject> PlayerShieldBar;
    platform::Ref<platform::Slider> PlayerShieldSlider;
    platform::Ref<CounterUI> Counter;
    std::vector<platform::Ref<ResourceBarView>> resourceViews;
    // Modal templates.
    const platform::Template* SurrenderPrefab = nullptr;
    const platform::Template* ResumePrefab = nullptr;
    platform::Ref<platform::TextLabel> OpponentName;
    platform::Ref<platform::Image> OpponentIcon;
    platform::Ref<platform::TextLabel> ExtraGold;
    platform::Ref<platform::GameObject> collectCoins;
    platform::Ref<platform::Button> Flee;
    platform::Ref<platform::TextLabel> CurrentXp;
    bool ShowNextInCurrentText = false;
    platform::Ref<platform::Slider> PlayerXP;
    platform::AuthoredEvent<> OnMoreXp;
    platform::Ref<platform::TextLabel> NextLevelXp;
    platform::AuthoredEvent<> OnNextLevel;
    platform::Ref<platform::Image> Star1;
    platform::Ref<platform::Image> Star2;
    platform::Ref<platform::Image> Star3;
    float StarRating1 = 0.3f;
    float StarRating2 = 0.6f;
    float StarRating3 = 1.0f;

private:
    Getters getters_;
    int _lastXp = 0;
    int _lastLevel = 0;
    std::function<void()> _fleeAction;
    platform::Ref<Modal> _fleeModalInstance;
    platform::Ref<Modal> _resumeModalInstance;
};

}  // namespace quillon
