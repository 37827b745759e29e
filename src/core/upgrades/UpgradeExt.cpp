/*
 * Delivers upgrades to their targets and takes upgrade keys apart. The apply methods gather
 * targets with GetAllUpgradeables and send each one the key and value, and the target itself
 * decides whether the key concerns it. The key helpers normalise with StringExt::ToInvariant
 * before they compare or cut, so both sides of a comparison have the same form.
 */
#include "core/upgrades/UpgradeExt.h"

#include "core/StringExt.h"
#include "platform/content/Resources.h"

namespace quillon {

void UpgradeExt::Upgrade(IUpgradable_Old& upgradeable, const IUpgrade& upgrade) {
    upgradeable.Upgrade(upgrade.UpgradeKey(), upgrade.Value());
}

void UpgradeExt::UpgradeWithAmount(IUpgradable_Old& upgradable, const IUpgrade& upgrade) {
    const int amount = upgrade.Amount();
    // The target gets the same value once per count, not a multiplied value, so how the steps add
    // up is its own choice.
    for (int i = 0; i < amount; ++i) Upgrade(upgradable, upgrade);
}

std::vector<IUpgradable_Old*> UpgradeExt::GetAllUpgradeables(const platform::GameObject& gameObject) {
    std::vector<IUpgradable_Old*> out = gameObject.GetComponentsInChildren<IUpgradable_Old>(true);
    for (platform::Asset* asset : platform::Resources::LoadAll("")) {
        if (auto* upgradable = dynamic_cast<IUpgradable_Old*>(asset)) out.push_back(upgradable);
    }
    return out;
}

void UpgradeExt::ApplyUpgrade(const platform::GameObject& gameObject, const IUpgrade& upgrade) {
    // The resource assets are targets whichever object is passed, so calls for two objects step
    // those assets twice.
    for (IUpgradable_Old* target : GetAllUpgradeables(gameObject)) Upgrade(*target, upgrade);
}

void UpgradeExt::ApplyUpgradeWithAmount(const platform::GameObject& gameObject, const IUpgrade& upgrade) {
    for (IUpgradable_Old* target : GetAllUpgradeables(gameObject)) UpgradeWithAmount(*target, upgrade);
}

void UpgradeExt::ReapplyUpgrades(const platform::GameObject& gameObject, std::span<const IUpgrade* const> upgrades) {
    for (IUpgradable_Old* target : GetAllUpgradeables(gameObject)) {
        // Without the reset, the full counts below would pile up on what earlier calls had
        // applied.
        target->Reset();
        for (const IUpgrade* upgrade : upgrades) {
            if (upgrade) UpgradeWithAmount(*target, *upgrade);
        }
    }
}

void UpgradeExt::Reset(std::span<IUpgradable_Old* const> upgradables) {
    for (IUpgradable_Old* upgradable : upgradables) {
        if (upgradable) upgradable->Reset();
    }
}

bool UpgradeExt::TryMatchUpgrade(std::string_view upgradeKey, std::string_view upgradeableName,
                                 std::string& upgradeName) {
    const std::string key = StringExt::ToInvariant(upgradeKey);
    const std::string name = StringExt::ToInvariant(upgradeableName);
    if (key.starts_with(name)) {
        // Cutting "fire" off "fire_damage" leaves "_damage", which goes through ToInvariant once
        // more as a text of its own.
        upgradeName = StringExt::ToInvariant(std::string_view(key).substr(name.size()));
        return true;
    }
    upgradeName = key;
    return false;
}

bool UpgradeExt::TryGetCleanUpgradeName(std::string_view upgradeKey, std::optional<std::string>& upgradeName) {
    const std::string key = StringExt::ToInvariant(upgradeKey);
    const std::size_t first = key.find('_');
    if (first == std::string::npos) {
        upgradeName.reset();
        return false;
    }
    const std::size_t second = key.find('_', first + 1);
    // In "door_unlock_2" the '_' are at 4 and 11, so the 6 characters from 5 give "unlock".
    // Without a second '_' the part runs to the end of the key.
    const std::string_view part = std::string_view(key).substr(first + 1, second == std::string::npos ? std::string::npos
                                                                                                  : second - first - 1);
    upgradeName = StringExt::ToInvariant(part);
    return true;
}

bool UpgradeExt::IsUnlock(const IUpgrade& upgrade) {
    std::optional<std::string> name;
    // A key that is just "unlock" has no '_' and so does not count.
    return TryGetCleanUpgradeName(upgrade.UpgradeKey(), name) && name == UNLOCK;
}

}  // namespace quillon
