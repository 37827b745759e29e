#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/content/Template.h"
#include "platform/loop/Routine.h"
#include "platform/math/Color.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "shared/IActivatable.h"

namespace quillon {

class BarracksOccupierInstance;
class Enemy;
class SlotOccupierInstance;

// Calls troops from one of the player's barracks into the raid: each cast marks _summonAmount
// spots around the hero, and a second later (only while a raid runs) the barracks spawns its
// troop at each spot and the troop joins the player's side. The barracks for the next cast is
// picked at start and after every cast; NextSummon and OnNextChosen name its troop.
//
// Summoned troops that are gone are dropped from `enemies`; the living ones go with the ability.
// The barracks is held weakly: one sold or removed in the meantime summons nothing.
class SummonAbility : public UpgradeableAttack, public IActivatable {
    QUILLON_COMPONENT(SummonAbility)

public:
    static constexpr float SUMMON_DELAY = 1.0f;

    static void Reflect(platform::Reflection<SummonAbility>& r);

    void Start() override;
    void OnDestroy() override;
    void Activate() override;
    void Choose();
    // Choose among these barracks (the player's, for Choose).
    void ChooseFrom(const std::vector<SlotOccupierInstance*>& barracks);

    float Damage() const override { return 0.0f; }
    void AddDamage(float) override {}
    void CleanUpgrade(const std::string& cleanUpgradeName, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;

    BarracksOccupierInstance* Barrack() const { return _barrack.lock().get(); }
    // The living summoned troops.
    const std::vector<platform::Ref<Enemy>>& Summoned();
    // Where a troop of this cast appears: the ability's position plus an offset of at least one
    // unit in any direction and at most SummonMaxOffset on each axis.
    platform::Vector3 SummonSpot() const;

    // Whether a raid is running (the game manager's bot raid by default).
    static std::function<bool()> RaidRunning;

    platform::Color Tint = platform::Color::WHITE;
    float SummonMaxOffset = 5.0f;
    platform::AuthoredEvent<Enemy*> OnNextChosen;
    const platform::Template* SpawnEffectPrefab = nullptr;
    const platform::Template* NextSummon = nullptr;
    std::vector<platform::Ref<Enemy>> enemies;
    std::weak_ptr<BarracksOccupierInstance> _barrack;
    mutable std::map<std::string, float> _originalValues;
    int _summonAmount = 3;
    int _summonUpgrade = 0;

private:
    platform::Routine Spawn(std::weak_ptr<BarracksOccupierInstance> barracks, platform::Vector3 spot);
    void Prune();
};

}  // namespace quillon
