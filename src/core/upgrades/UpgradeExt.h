#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/upgrades/IUpgrade.h"
#include "core/upgrades/Upgrade.h"
#include "platform/object/GameObject.h"

namespace quillon {

// Applying upgrades to their targets, and how targets recognise the keys meant for them.
class UpgradeExt {
public:
    UpgradeExt() = delete;

    // One step: upgradeable.Upgrade(key, value).
    static void Upgrade(IUpgradable_Old& upgradeable, const IUpgrade& upgrade);
    // One step per time the upgrade was taken (nothing at count 0).
    static void UpgradeWithAmount(IUpgradable_Old& upgradable, const IUpgrade& upgrade);

    // Every upgradable component on the object and its descendants (inactive ones too), in
    // hierarchy order, then every upgradable data asset of the resource folders (the shared
    // action assets, so upgrading the hero changes them too).
    static std::vector<IUpgradable_Old*> GetAllUpgradeables(const platform::GameObject& gameObject);
    static void ApplyUpgrade(const platform::GameObject& gameObject, const IUpgrade& upgrade);
    static void ApplyUpgradeWithAmount(const platform::GameObject& gameObject, const IUpgrade& upgrade);
    // Each target: Reset, then every listed upgrade with its count, in list order.
    static void ReapplyUpgrades(const platform::GameObject& gameObject, std::span<const IUpgrade* const> upgrades);
    static void Reset(std::span<IUpgradable_Old* const> upgradables);

    // Whether the normalised key starts with the normalised target name; upgradeName is the
    // normalised rest (the whole normalised key when it does not). An empty name matches all.
    static bool TryMatchUpgrade(std::string_view upgradeKey, std::string_view upgradeableName, std::string& upgradeName);
    // The normalised second "_" part of the key; none for a key without "_".
    static bool TryGetCleanUpgradeName(std::string_view upgradeKey, std::optional<std::string>& upgradeName);
    static bool IsUnlock(const IUpgrade& upgrade);

    static constexpr std::string_view UNLOCK = "unlock";
};

}  // namespace quillon
