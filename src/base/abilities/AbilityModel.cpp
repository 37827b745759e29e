/*
 * Describes one ability and derives its upgrade state from two sources: how often its upgrades
 * were taken and how many duplicates and how much gold the player holds. Level feeds the costs,
 * the costs are combined with the holdings, and those results join in HasEnoughForUpgrade. Most of
 * these properties are built on first use and kept in the model, so callers share one instance and
 * get a reference that lives as long as the model. AbilityLevelManager supplies costs and gold, so
 * it should exist before they are first asked for.
 */
#include "base/abilities/AbilityModel.h"

#include <cmath>

#include "base/abilities/AbilityDuplicates.h"
#include "base/abilities/AbilityInstance.h"
#include "base/abilities/AbilityLevelManager.h"
#include "combat/actions/PlayerAction.h"
#include "core/upgrades/Upgrade.h"
#include "platform/object/Ref.h"

namespace quillon {

using platform::IReadOnlyReactiveProperty;
using platform::ReactiveProperty;
using platform::ReadOnlyReactiveProperty;

// The fields listed here come from content. The cached properties are left out, since they are
// rebuilt from these fields.
void AbilityModel::Reflect(platform::Reflection<AbilityModel>& r) {
    r.Field("Enabled", &AbilityModel::Enabled)
        .Field("Name", &AbilityModel::Name)
        .Field("Description", &AbilityModel::Description)
        .Field("Damage", &AbilityModel::Damage)
        .Field("ResourceCost", &AbilityModel::ResourceCost)
        .Field("Range", &AbilityModel::Range)
        .Field("Icon", &AbilityModel::Icon)
        .Field("Action", &AbilityModel::Action)
        .Field("UnlockUpgrade", &AbilityModel::UnlockUpgrade)
        .Field("LevelUpUpgrade", &AbilityModel::LevelUpUpgrade);
}

// The upgrade counts how often it was taken, so 0 is level 1 and 3 is level 4. LevelUpUpgrade is
// read only on the first call and has to be set by then.
const IReadOnlyReactiveProperty<int>& AbilityModel::Level() {
    if (!_level) {
        if (LevelUpUpgrade) {
            _level = std::make_unique<ReadOnlyReactiveProperty<int>>(
                LevelUpUpgrade->AmountRx().Select([](const int& amount) { return amount + 1; }));
        } else {
            // An ability without a level-up upgrade stays at level 1.
            _level = std::make_unique<ReactiveProperty<int>>(1);
        }
    }
    return *_level;
}

// Unlike the cached properties, this makes a new one on each call, and the caller owns it. With no
// UnlockUpgrade the ability counts as unlocked from the start.
std::unique_ptr<IReadOnlyReactiveProperty<bool>> AbilityModel::IsUnlocked() const {
    if (!UnlockUpgrade) return std::make_unique<ReactiveProperty<bool>>(true);
    return std::make_unique<ReadOnlyReactiveProperty<bool>>(
        UnlockUpgrade->AmountRx().Select([](const int& amount) { return amount > 0; }));
}

bool AbilityModel::IsUnlockedNow() const { return !UnlockUpgrade || UnlockUpgrade->Amount() > 0; }

// The null test comes before CanUpgrade because the upgrade is optional.
bool AbilityModel::IsUpgradeable() const { return IsUnlockedNow() && LevelUpUpgrade && LevelUpUpgrade->CanUpgrade(); }

platform::Observable<bool> AbilityModel::ReachedMaxLevel() const {
    // With nothing to level up, the ability counts as already at its maximum.
    if (!LevelUpUpgrade) return platform::Observable<bool>::Return(true);
    return LevelUpUpgrade->ReachedMaxAmount();
}

const IReadOnlyReactiveProperty<int>& AbilityModel::Duplicates() const { return AbilityDuplicates::Instance().GetDuplicates(*this); }

namespace {

// A cost that follows the level, read from the manager that exists now (0 once it is gone).
template <class Cost>
std::unique_ptr<IReadOnlyReactiveProperty<int>> FollowCost(const IReadOnlyReactiveProperty<int>& level, Cost cost) {
    // Looked up once, when the cost property is built. The Ref lets the function below notice that
    // the manager has been destroyed, where a plain pointer would dangle.
    platform::Ref<AbilityLevelManager> manager = AbilityLevelManager::ExistingInstance();
    return std::make_unique<ReadOnlyReactiveProperty<int>>(level.Select([manager, cost](const int& l) {
        const AbilityLevelManager* live = manager.Get();
        return live ? cost(*live, l) : 0;
    }));
}

}  // namespace

const IReadOnlyReactiveProperty<int>& AbilityModel::LevelUpDuplicatesCost() {
    if (!_levelUpDuplicatesCost) {
        // Level() is owned by this model, so the level that the cost follows lives alongside the
        // cached result.
        _levelUpDuplicatesCost = FollowCost(Level(), [](const AbilityLevelManager& m, int l) { return m.DuplicatesCost(l); });
    }
    return *_levelUpDuplicatesCost;
}

const IReadOnlyReactiveProperty<int>& AbilityModel::LevelUpGoldCost() {
    if (!_levelUpGoldCost) {
        _levelUpGoldCost = FollowCost(Level(), [](const AbilityLevelManager& m, int l) { return m.GoldCost(l); });
    }
    return *_levelUpGoldCost;
}

const IReadOnlyReactiveProperty<float>& AbilityModel::NormDuplicatesProgress() {
    if (!_normDuplicatesProgress) {
        _normDuplicatesProgress = std::make_unique<ReadOnlyReactiveProperty<float>>(
            platform::CombineLatest(Duplicates(), LevelUpDuplicatesCost(), [](const int& have, const int& cost) {
                // 3 duplicates at a cost of 4 give 0.75. The result is not capped, so 6 of 4 give
                // 1.5, and a cost of 0 counts as full instead of dividing by zero.
                return cost > 0 ? static_cast<float>(have) / static_cast<float>(cost) : 1.0f;
            }));
    }
    return *_normDuplicatesProgress;
}

const IReadOnlyReactiveProperty<bool>& AbilityModel::HasEnoughDuplicatesForUpgrade() {
    if (!_hasEnoughDuplicatesForUpgrade) {
        // Holding exactly the cost is enough: 10 of 10 passes.
        _hasEnoughDuplicatesForUpgrade = std::make_unique<ReadOnlyReactiveProperty<bool>>(platform::CombineLatest(
            Duplicates(), LevelUpDuplicatesCost(), [](const int& have, const int& cost) { return have >= cost; }));
    }
    return *_hasEnoughDuplicatesForUpgrade;
}

const IReadOnlyReactiveProperty<bool>& AbilityModel::HasEnoughGoldForUpgrade() {
    if (!_hasEnoughGoldForUpgrade) {
        if (AbilityLevelManager* manager = AbilityLevelManager::ExistingInstance()) {
            // Kept in a member because the combined property below goes on following it after this
            // call returns.
            _playerGold = manager->OnPlayerGoldChanged();
        } else {
            // Without a manager there is no gold to follow, so the amount is fixed at 0.
            _playerGold = std::make_unique<ReactiveProperty<float>>(0.0f);
        }
        _hasEnoughGoldForUpgrade = std::make_unique<ReadOnlyReactiveProperty<bool>>(platform::CombineLatest(
            *_playerGold, LevelUpGoldCost(), [](const float& gold, const int& cost) { return gold >= static_cast<float>(cost); }));
    }
    return *_hasEnoughGoldForUpgrade;
}

// Calling the two checks builds them, and through them the costs and the level, if nobody has
// asked for them yet. TryLevelUpAbility reads the current value of this property.
const IReadOnlyReactiveProperty<bool>& AbilityModel::HasEnoughForUpgrade() {
    if (!_hasEnoughForUpgrade) {
        _hasEnoughForUpgrade = std::make_unique<ReadOnlyReactiveProperty<bool>>(platform::CombineLatest(
            HasEnoughDuplicatesForUpgrade(), HasEnoughGoldForUpgrade(), [](const bool& d, const bool& g) { return d && g; }));
    }
    return *_hasEnoughForUpgrade;
}

// Damage relative to level 1, growing by the same factor with each level: growth 1.5 gives 100,
// 150 and 225 for levels 1, 2 and 3. Levels below 1 also give 100.
int AbilityModel::DamagePercentage(float growth, int level) {
    if (level <= 1) return 100;
    const float percent = std::pow(growth, static_cast<float>(level - 1)) * 100.0f;
    // Growth 1.125 at level 2 is 112.5 and becomes 112, while 1.375 is 137.5 and becomes 138.
    return static_cast<int>(std::nearbyint(percent));  // the default rounding: halves to even
}

const IReadOnlyReactiveProperty<int>& AbilityModel::UpgradeDamagePercentage() {
    if (!_upgradeDamagePercentage) {
        // The function keeps the upgrade pointer, not this model, and reads its Value again
        // whenever the level changes. Without an upgrade the factor is 1, so the result is 100.
        const Upgrade* upgrade = LevelUpUpgrade;
        _upgradeDamagePercentage = std::make_unique<ReadOnlyReactiveProperty<int>>(Level().Select(
            [upgrade](const int& level) { return DamagePercentage(upgrade ? upgrade->Value() : 1.0f, level); }));
    }
    return *_upgradeDamagePercentage;
}

// The instance keeps a plain pointer to this model, so the model must outlive it.
std::shared_ptr<AbilityInstance> AbilityModel::Create() { return AbilityInstance::Create(this); }

}  // namespace quillon
