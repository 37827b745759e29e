#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/reactive/Event.h"

namespace quillon {

class BaseSpecialEncounter;
class BattleManager;
class BossEncounter;
class BossEncounterType;
class SpecialEncounterType;

// Fires a raid's chosen encounters once the raid has progressed far enough: each boss encounter
// once, at its type's time (or the default fraction of the raid length). Handle runs each fight frame.
class SpecialEncounterHandler {
public:
    // In the order they were chosen.
    using Encounters = std::vector<std::pair<BaseSpecialEncounter*, SpecialEncounterType*>>;
    using BossCallback = std::function<void(BossEncounter&, BossEncounterType&)>;

    SpecialEncounterHandler(float defaultEncounterTime, Encounters triggeredEncounters, BossCallback onBossEncounter);

    void Handle();
    float GetEncounterTime(const SpecialEncounterType& type) const;
    const Encounters& TriggeredEncounters() const { return _triggeredEncounters; }
    std::size_t PendingBossEncounters() const { return _bossEncounters.size(); }

    platform::Event<BaseSpecialEncounter&, SpecialEncounterType&> OnSpecialEncounter;

private:
    float _defaultEncounterTime;
    platform::Ref<BattleManager> _battleManager;
    BossCallback _onBossEncounter;
    // Not yet fired, in the order they were chosen.
    std::vector<std::pair<BossEncounter*, BossEncounterType*>> _bossEncounters;
    Encounters _triggeredEncounters;
};

}  // namespace quillon
