#pragma once

#include <memory>
#include <string>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"

namespace quillon {

class AbilityInstance;
class PlayerAction;
class Upgrade;

// One of the hero's abilities: its texts, icon, the action it casts, the upgrade that unlocks it
// and the upgrade whose amount counts its levels (its Value is the damage growth per level, its
// limit caps the levels). The reactive values are made on first request and kept for the run;
// the costs follow the AbilityLevelManager that exists at that moment.
class AbilityModel : public platform::Asset {
    QUILLON_ASSET(AbilityModel)

public:
    static void Reflect(platform::Reflection<AbilityModel>& r);

    bool Enabled = true;
    std::string Name;
    std::string Description;
    float Damage = 0;
    float ResourceCost = 0;
    float Range = 0;
    std::string Icon;
    PlayerAction* Action = nullptr;
    Upgrade* UnlockUpgrade = nullptr;
    Upgrade* LevelUpUpgrade = nullptr;

    // The level-up upgrade's amount + 1; a constant 1 without one.
    const platform::IReadOnlyReactiveProperty<int>& Level();
    // Whether the unlock upgrade's amount is above 0 (true without one). A new value each call:
    // keep it rather than asking every frame.
    std::unique_ptr<platform::IReadOnlyReactiveProperty<bool>> IsUnlocked() const;
    bool IsUnlockedNow() const;
    // Unlocked, with a level-up upgrade that can still be taken.
    bool IsUpgradeable() const;
    // Whether the level-up upgrade's amount equals its limit; true without one (it never levels).
    platform::Observable<bool> ReachedMaxLevel() const;
    const platform::IReadOnlyReactiveProperty<int>& Duplicates() const;
    const platform::IReadOnlyReactiveProperty<int>& LevelUpDuplicatesCost();
    const platform::IReadOnlyReactiveProperty<int>& LevelUpGoldCost();
    // Duplicates over their cost; 1 when the cost is 0 or less (nothing more is needed).
    const platform::IReadOnlyReactiveProperty<float>& NormDuplicatesProgress();
    const platform::IReadOnlyReactiveProperty<bool>& HasEnoughDuplicatesForUpgrade();
    const platform::IReadOnlyReactiveProperty<bool>& HasEnoughGoldForUpgrade();
    const platform::IReadOnlyReactiveProperty<bool>& HasEnoughForUpgrade();
    // 100 at level 1; Value^(level - 1) x 100 in single precision, rounded half to even.
    const platform::IReadOnlyReactiveProperty<int>& UpgradeDamagePercentage();
    static int DamagePercentage(float growth, int level);

    std::shared_ptr<AbilityInstance> Create();

private:
    std::unique_ptr<platform::IReadOnlyReactiveProperty<int>> _level;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<int>> _levelUpDuplicatesCost;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<float>> _normDuplicatesProgress;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<bool>> _hasEnoughDuplicatesForUpgrade;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<int>> _levelUpGoldCost;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<float>> _playerGold;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<bool>> _hasEnoughGoldForUpgrade;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<bool>> _hasEnoughForUpgrade;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<int>> _upgradeDamagePercentage;
};

}  // namespace quillon
