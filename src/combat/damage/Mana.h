#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/drops/DropArgs.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/ui/controls/FillGlobeView.h"

namespace quillon {

class PlayerAction;

// The hero's mana: regenerates over time, pays the cost of the listed actions when they start,
// takes mana pickups and shows its fraction on a globe.
class Mana : public platform::Behaviour, public IUpgradable_Old {
    QUILLON_COMPONENT(Mana)

public:
    static void Reflect(platform::Reflection<Mana>& r);

    void Start() override;
    void Update() override;

    float CurrentMana() const { return _currentMana; }
    void SetCurrentMana(float value);
    // CurrentMana / MaxMana; 0 when MaxMana is 0 or less.
    float Fraction() const;
    void OnStartHandler(const PlayerAction& action);
    void Fill(float value);
    void HandleDrop(const DropArgs& args);
    void StopRegen() { _regen = false; }
    void ContinueRegen() { _regen = true; }

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return _originalValues; }
    // Takes back every "regen" and "max" upgrade applied since the last reset.
    void Reset() override;

    platform::Ref<platform::FillGlobeView> ManaView;
    std::vector<PlayerAction*> Actions;
    float MaxMana = 10.0f;
    float _currentMana = 0.0f;
    float ManaRegen = 0.25f;
    bool _regen = true;
    float _regenUpgrade = 0.0f;
    float _maxUpgrade = 0.0f;

private:
    void Refresh();
    std::map<std::string, float> _originalValues;
};

}  // namespace quillon
