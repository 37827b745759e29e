#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/content/Template.h"
#include "platform/object/Ref.h"
#include "shared/BinarySemaphore.h"
#include "shared/IActivatable.h"

namespace quillon {

class Damager;

// Blades on a circle around the hero: CurrentAmount copies of the blade template as children of
// the container, CurrentRange from its centre, 360 / n whole degrees apart (7 blades: 51 degrees,
// 54 between the last and the first). Activating it shows the container.
//
// Upgrades: "amount" adds whole blades, "area", "aoe" and "range" widen the circle, damage goes
// to every blade; Reset takes all of them back and lays the blades out again.
class SawAbility : public UpgradeableAttack, public IActivatable {
    QUILLON_COMPONENT(SawAbility)

public:
    static void Reflect(platform::Reflection<SawAbility>& r);

    void Awake() override;
    void Activate() override;

    float Damage() const override { return _initialDamage + damageUpgrade; }
    int CurrentAmount() const { return _initialAmount + amountUpgrade; }
    float CurrentRange() const { return _sawsDistance + rangeUpgrade; }
    const std::vector<platform::Ref<quillon::Damager>>& Saws() const { return _runtimeSaws; }

    void AddDamage(float damage) override;
    void CleanUpgrade(const std::string& cleanUpgradeName, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return noValues_; }
    void Reset() override;

    void UpdateAmount();
    void UpdateDamage();
    void UpdateRange();

    float _sawsDistance = 3.0f;
    platform::Ref<platform::GameObject> _sawContainer;
    const platform::Template* _sawPrefab = nullptr;
    float _initialDamage = 0.0f;
    int _initialAmount = 0;
    std::vector<platform::Ref<quillon::Damager>> _runtimeSaws;
    float damageUpgrade = 0.0f;
    int amountUpgrade = 0;
    float rangeUpgrade = 0.0f;
    BinarySemaphore _updatingAmount;

private:
    void PruneDestroyed();

    std::map<std::string, float> noValues_;
};

}  // namespace quillon
