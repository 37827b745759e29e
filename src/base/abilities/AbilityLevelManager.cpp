/*
 * Prices ability level-ups and carries them out. Costs come from two step progressions looked up
 * by the ability's current level, while the gold comes from the current player's economy.
 * AbilityModel builds its affordability properties on these methods, and TryLevelUpAbility checks
 * those properties before it spends anything. Within a level-up the order matters, because taking
 * the upgrade raises the level and with it the costs.
 */
#include "base/abilities/AbilityLevelManager.h"

#include <algorithm>

#include "base/abilities/AbilityDuplicates.h"
#include "base/abilities/AbilityModel.h"
#include "core/analytics/Analytics.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/model/ResourceModel.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/text/TextFormat.h"
#include "ui/abilities/AbilityInfoView.h"
#include "ui/hud/UIManager.h"

namespace quillon {

// The UpgradeInProgress callback is not a content field; code has to set it.
void AbilityLevelManager::Reflect(platform::Reflection<AbilityLevelManager>& r) {
    r.Field("_levelUpPopupPrefab", &AbilityLevelManager::_levelUpPopupPrefab)
        .Field("_gold", &AbilityLevelManager::_gold)
        .Field("LevelUpDuplicateCost", &AbilityLevelManager::LevelUpDuplicateCost)
        .Field("LevelUpResourceCost", &AbilityLevelManager::LevelUpResourceCost)
        .Field("_allAbilities", &AbilityLevelManager::_allAbilities);
}

void AbilityLevelManager::Awake() {
    MonoSingleton<AbilityLevelManager>::Awake();
    // Asked after the base Awake has run. A second copy of the component stops here and does not
    // load the abilities.
    if (!IsSingletonInstance()) return;
    // Replaces whatever content put in the reflected _allAbilities field.
    _allAbilities = platform::Resources::LoadAll<AbilityModel>("Abilities");
}

// With steps 5, 10, 20: level 2 gives index 1 and costs 10, level 0 is raised to 1 and costs 5,
// and level 7 runs past the end and costs 20.
int AbilityLevelManager::CostAt(const NumericSteps& steps, int level, const char* which) const {
    const int index = std::max(level, 1) - 1;
    int i = 0;
    int last = 0;
    bool any = false;
    for (int cost : steps.Steps()) {
        last = cost;
        any = true;
        if (i++ == index) return cost;
    }
    // The flag tells an empty progression from one whose costs are really 0; only the empty one is
    // logged.
    if (!any) {
        platform::Log::Error(platform::Format(
            "AbilityLevelManager on '{0}': {1} has no values, so level {2} costs nothing. Give it a non-zero step size.",
            GetGameObject() ? GetGameObject()->Name() : std::string("?"), which, level));
    }
    return last;
}

int AbilityLevelManager::DuplicatesCost(int level) const { return CostAt(LevelUpDuplicateCost, level, "LevelUpDuplicateCost"); }
int AbilityLevelManager::DuplicatesCost(AbilityModel& ability) const { return DuplicatesCost(ability.Level().Value()); }
int AbilityLevelManager::GoldCost(int level) const { return CostAt(LevelUpResourceCost, level, "LevelUpResourceCost"); }
int AbilityLevelManager::GoldCost(AbilityModel& ability) const { return GoldCost(ability.Level().Value()); }

float AbilityLevelManager::PlayerGoldAmount() const {
    Player* player = GameState::CurrentPlayer();
    // No current player or no gold resource set counts as 0 gold.
    return player && _gold ? player->Economy().Amount(_gold) : 0.0f;
}

std::unique_ptr<platform::ReadOnlyReactiveProperty<float>> AbilityLevelManager::OnPlayerGoldChanged() const {
    const float now = PlayerGoldAmount();
    Player* player = GameState::CurrentPlayer();
    // Without a player there is no economy to follow, so the property stays at 0.
    if (!player) return std::make_unique<platform::ReadOnlyReactiveProperty<float>>(platform::Observable<float>::Never(), now);
    // Copied to a local so that the filter holds the resource itself and not this manager.
    ResourceModel* gold = _gold;
    auto changes = player->Economy()
                       .OnResourceChanged()
                       .Where([gold](const std::pair<ResourceModel*, float>& change) { return change.first == gold; })
                       .Select([](const std::pair<ResourceModel*, float>& change) { return change.second; });
    // The change stream says nothing until gold next changes, so the amount read above is the
    // starting value. The second half of each pair is taken as the new amount, not as a
    // difference.
    return std::make_unique<platform::ReadOnlyReactiveProperty<float>>(changes, now);
}

bool AbilityLevelManager::TryLevelUpAbility(AbilityModel& ability) {
    // IsUpgradeable also requires LevelUpUpgrade to be set, which is why it can be used below
    // without a null check.
    if (!ability.IsUpgradeable() || !ability.HasEnoughForUpgrade().Value()) return false;
    if (_levelUpPopupPrefab) {
        // The popup is optional: with no prefab or no instance made, the level-up still goes
        // through.
        if (platform::GameObject* popup = platform::Instantiate(*_levelUpPopupPrefab)) {
            if (auto* card = popup->GetComponentInChildren<AbilityInfoView>(true)) card->PopulateModel(&ability);
            // The popup's closing animation clears the flag, so it is raised only with a popup.
            if (UpgradeInProgress) {
                UpgradeInProgress(true);
            } else if (UIManager* ui = UIManager::Instance()) {
                ui->UpgradeInProgress.OnNext(true);
            }
        }
    }
    // Both costs must be read before PickUpgrade. Afterwards Level is one higher, and the player
    // would be charged the price of the next level.
    AbilityDuplicates::Instance().AddDuplicatesForAbility(ability, -DuplicatesCost(ability));
    if (Player* player = GameState::CurrentPlayer(); player && _gold) {
        player->Economy().AddResource(_gold, -static_cast<float>(GoldCost(ability)));
    }
    ability.LevelUpUpgrade->PickUpgrade();

    // Two events go out: this one names the ability in the event name and has no parameters, while
    // the second has a fixed name and carries the details as parameters.
    Analytics::RegisterThirdPartyEvent("ABILITY_UPGRADE_" + ability.Name, std::nullopt,
                                       static_cast<Analytics::Platforms>(3));
    Analytics::Parameters parameters;
    // Read after the level-up: the costs are those of the next level, the gold what is left.
    parameters["AbilityName"] = ability.Name;
    parameters["UpgradeLevel"] = ability.Level().Value();
    parameters["GoldCost"] = GoldCost(ability);
    parameters["DuplicateCost"] = DuplicatesCost(ability);
    parameters["PlayerGold"] = PlayerGoldAmount();
    Analytics::RegisterThirdPartyEvent("ABILITY_UPGRADE", std::move(parameters), Analytics::Platforms::ServiceAnalytics);
    return true;
}

}  // namespace quillon
