#pragma once

#include <map>
#include <string>

namespace quillon {

// An upgrade as its users see it.
class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    virtual std::string UpgradeKey() const = 0;
    virtual float Value() const = 0;
    virtual int Amount() const = 0;
    virtual int LimitedAmount() const = 0;
    virtual bool CanUpgrade() const = 0;
    virtual float Rarity() const = 0;
};

// Anything that takes upgrades. Each implementer ignores keys that are not meant for it
// (UpgradeExt::TryMatchUpgrade tells), and Reset returns it to its values before any upgrade.
class IUpgradable_Old {
public:
    virtual ~IUpgradable_Old() = default;
    // One step of the upgrade with this key and value.
    virtual void Upgrade(const std::string& upgrade, float value) = 0;
    // Value name -> the value before any upgrade.
    virtual const std::map<std::string, float>& OriginalValues() const = 0;
    virtual void Reset() = 0;
};

}  // namespace quillon
