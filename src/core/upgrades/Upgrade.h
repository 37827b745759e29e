#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/upgrades/IUpgrade.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"

namespace quillon {

class Upgrade;

// Met when the upgrade has been taken at least MinimumLevel times.
struct UpgradeDependency {
    ::quillon::Upgrade* Upgrade = nullptr;
    int MinimumLevel = 0;

    bool IsMet() const;
};
QUILLON_FIELDS_OF(UpgradeDependency, Upgrade, MinimumLevel)

// An authored upgrade that also carries the live count of how often the player took it.
//
// The count starts at 0 when the asset loads, goes back to 0 when it unloads, and changes only
// through PickUpgrade (within the limit, availability and dependencies), Reset and DeepCopy;
// AmountRx follows it. The save record keys counts by UniqueIdentity.
class Upgrade : public platform::Asset, public IUpgrade {
    QUILLON_ASSET(Upgrade)

public:
    Upgrade() = default;

    bool Available = true;
    std::string Name;
    std::string Description;
    // The ability the upgrade belongs to (card views show it).
    platform::Asset* AssociatedAbility = nullptr;
    std::string Icon;
    // When set, the key is this action asset's name, "_" and the stored key.
    platform::Asset* TargetAction = nullptr;
    std::uint8_t Tier = 0;
    std::vector<UpgradeDependency> Dependencies;

    const std::string& ObjectName() const { return Asset::Name(); }
    const std::string& StoredKey() const { return _upgradeKey; }
    void SetStoredKey(std::string key) { _upgradeKey = std::move(key); }
    void SetRarity(float rarity) { _rarity = rarity; }
    void SetValue(float value) { _value = value; }
    void SetLimitedAmount(int limit) { _limitedAmount = limit; }

    // IUpgrade
    std::string UpgradeKey() const override;
    float Value() const override { return _value; }
    int Amount() const override { return amount_; }
    int LimitedAmount() const override { return _limitedAmount; }
    bool CanUpgrade() const override;
    float Rarity() const override { return _rarity; }

    std::string Identity() const { return UpgradeKey(); }
    // Object name, Name, Description, key, tier, value and limit joined by ", ". Numbers are
    // written in the game's fixed culture, so the text does not change with the device language.
    std::string UniqueIdentity() const;

    const platform::IReadOnlyReactiveProperty<int>& AmountRx() const { return _amountRx; }
    // One value per AmountRx value: whether the count equals the limit.
    platform::Observable<bool> ReachedMaxAmount() const;
    bool HasReachedLimit() const { return _limitedAmount >= 0 && amount_ >= _limitedAmount; }
    float EffectiveValue() const { return _value * static_cast<float>(amount_); }
    bool HasAllDependencies() const;

    // Takes the upgrade once when CanUpgrade; otherwise nothing happens.
    void PickUpgrade();
    void Reset();
    void OnDisable() override { Reset(); }

    // A run-time copy with the name, texts, icon, stored key, tier, value, limit and count of the
    // source; availability, ability, target action, rarity and dependencies are a new upgrade's,
    // so the copy's key is the bare stored key.
    static std::unique_ptr<Upgrade> DeepCopy(const Upgrade& upgrade);

private:
    void SetAmount(int amount);

    // Authored as "_upgradeKey", "_value", "_limitedAmount" and "_rarity".
    std::string _upgradeKey;
    float _value = 0.0f;
    // How often it may be taken; negative means without limit.
    int _limitedAmount = 9;
    float _rarity = 100.0f;
    int amount_ = 0;
    platform::ReactiveProperty<int> _amountRx{0};

public:
    QUILLON_FIELDS(Upgrade, Available, Name, Description, AssociatedAbility, Icon, TargetAction, _upgradeKey, Tier,
                   _value, _limitedAmount, _rarity, Dependencies)
};

}  // namespace quillon
