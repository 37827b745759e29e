/*
 * Decides when an upgrade may be taken, counts how often it was, and builds the texts that
 * identify it. PickUpgrade, Reset and DeepCopy all change the count through SetAmount, which keeps
 * the plain count and the observable one equal.
 */
#include "core/upgrades/Upgrade.h"

#include "platform/text/TextFormat.h"

namespace quillon {

// An entry with no upgrade set is never met, even at MinimumLevel 0.
bool UpgradeDependency::IsMet() const { return Upgrade && Upgrade->Amount() >= MinimumLevel; }

std::string Upgrade::UpgradeKey() const {
    if (!TargetAction) return _upgradeKey;
    return TargetAction->Name() + "_" + _upgradeKey;
}

bool Upgrade::HasAllDependencies() const {
    for (const UpgradeDependency& dependency : Dependencies) {
        if (!dependency.IsMet()) return false;
    }
    return true;
}

bool Upgrade::CanUpgrade() const {
    // With a limit of 9, a count of 8 still allows one more and 9 does not; a limit of 0 allows
    // none.
    return Available && HasAllDependencies() && (_limitedAmount < 0 || amount_ < _limitedAmount);
}

// The count is left out, so taking the upgrade does not change the key its saved count is filed
// under; editing any of the joined values does.
std::string Upgrade::UniqueIdentity() const {
    std::string identity = ObjectName();
    identity += ", ";
    identity += Name;
    identity += ", ";
    identity += Description;
    identity += ", ";
    identity += UpgradeKey();
    identity += ", ";
    identity += platform::ToString(static_cast<int>(Tier));
    identity += ", ";
    identity += platform::ToString(_value);
    identity += ", ";
    identity += platform::ToString(_limitedAmount);
    return identity;
}

platform::Observable<bool> Upgrade::ReachedMaxAmount() const {
    const int limit = _limitedAmount;
    // The limit is copied here, so a later SetLimitedAmount does not reach streams already handed
    // out. A negative limit never equals a count from 0 up.
    return _amountRx.AsObservable().Select([limit](int count) { return count == limit; });
}

void Upgrade::SetAmount(int amount) {
    // Set before the observable, so a subscriber that reads Amount() already sees the new count.
    amount_ = amount;
    _amountRx.SetValue(amount);
}

void Upgrade::PickUpgrade() {
    if (!CanUpgrade()) return;
    SetAmount(amount_ + 1);
}

void Upgrade::Reset() { SetAmount(0); }

std::unique_ptr<Upgrade> Upgrade::DeepCopy(const Upgrade& upgrade) {
    auto copy = std::make_unique<Upgrade>();
    copy->SetName(upgrade.ObjectName());
    copy->Name = upgrade.Name;
    copy->Description = upgrade.Description;
    copy->Icon = upgrade.Icon;
    copy->_upgradeKey = upgrade._upgradeKey;
    copy->Tier = upgrade.Tier;
    copy->_value = upgrade._value;
    copy->_limitedAmount = upgrade._limitedAmount;
    copy->SetAmount(upgrade.amount_);
    return copy;
}

}  // namespace quillon
