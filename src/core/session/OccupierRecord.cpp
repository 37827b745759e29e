/*
 * Converts between the live player model and the save record in both directions. Capturing walks
 * the resources, the player upgrades and the slots, and stores each building under its model's
 * object name and its slot's position, with elapsed times instead of end times. Restoring takes
 * one such building at a time, creates a fresh instance from the matching model and replays the
 * upgrade picks and level-ups on it before settling construction. The player's slots must
 * therefore already exist, in the order they had at capture.
 */
#include "core/session/OccupierRecord.h"

#include <algorithm>
#include <stdexcept>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/MinerOccupierInstance.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/slots/Slot.h"
#include "core/model/GameData.h"
#include "core/model/GameState.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/time/DateTime.h"

namespace quillon {

using platform::Log;
using platform::TimeSpan;

namespace {

// Capture dereferences Model and ProgressionInstance without further checks, so both are tested
// here. An occupier in any status other than the two below is left out of the record.
bool IsSaved(const Slot& slot) {
    const std::shared_ptr<SlotOccupierInstance>& occupier = slot.Occupier();
    if (!occupier || !occupier->Model || !occupier->ProgressionInstance) return false;
    const SlotOccupierStatus status = occupier->Status();
    return status == SlotOccupierStatus::Placed || status == SlotOccupierStatus::UnderConstrcution;
}

}  // namespace

SavingItems OccupierRecord::Capture(GameData& data, const std::string& version) {
    User& user = data.GetUser();
    Player& player = user.GetPlayer();
    SavingItems record;
    record.Version = version;
    record.NewUser = user.NewUser();
    // Only the first avatar is recorded; an empty name means there was none or it had no model.
    record.Avatar = player.Avatars().empty() || !player.Avatars().front()->Model ? std::string()
                                                                                   : player.Avatars().front()->Model->Name;
    for (const ResourceAmountTuple& tuple : player.Economy().ResourcesTuple()) {
        const std::string& name = tuple.Resource->Name;
        if (record.Resources.find(name) != record.Resources.end()) {
            throw std::runtime_error("two resources are named \"" + name +
                                     "\"; the record keys amounts by name, so every resource needs its own Name");
        }
        record.Resources[name] = GameState::TruncateAmount(tuple.Amount);
    }
    record.LastLogin = SavedTime::Now();
    for (Upgrade* upgrade : platform::Resources::LoadAll<Upgrade>("Upgrades/Player")) {
        record.Upgrades.emplace(upgrade->UniqueIdentity(), upgrade->Amount());
    }

    const auto& slots = player.Slots();
    // The index counts empty and skipped slots too: with only slots 0 and 2 occupied, the record
    // holds 0 and 2, which Restore uses as direct positions.
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const Slot& slot = *slots[index];
        if (!IsSaved(slot)) continue;
        const SlotOccupierInstance& occupier = *slot.Occupier();
        platform::OrderedMap<std::string, int> upgrades;
        for (const Upgrade* upgrade : occupier.UpgradeInstances) {
            if (!upgrade) continue;
            // A repeated identity keeps the first count and is only logged, whereas a repeated
            // resource name aborts the whole capture.
            if (!upgrades.emplace(upgrade->UniqueIdentity(), upgrade->Amount()).second) {
                Log::Error("Already contains key for upgrade.");
            }
        }
        // Without a running construction the stored elapsed time is zero, which Restore takes to
        // mean finished.
        const std::optional<BuildStatus>& building = occupier.TimeToBuild();
        TimeSpan mining;
        if (const auto* miner = dynamic_cast<const MinerOccupierInstance*>(&occupier)) {
            if (miner->WorkStatus()) mining = miner->WorkStatus()->Elapsed();
        }
        record.OccuipersStatus.emplace_back(occupier.Model->ObjectName(), static_cast<int>(index),
                                            occupier.ProgressionInstance->CurrentLevel, std::move(upgrades),
                                            building ? building->Elapsed() : TimeSpan(), mining);
    }
    return record;
}

// With a limit of 3 and a stored count of 5, starting from 0, the fourth pick leaves the amount at
// 3 and the loop ends. A zero or negative count picks nothing.
void OccupierRecord::PickTimes(Upgrade& upgrade, int count) {
    for (int i = 0; i < count; ++i) {
        const int before = upgrade.Amount();
        upgrade.PickUpgrade();
        if (upgrade.Amount() == before) return;
    }
}

void OccupierRecord::Restore(const SavingItems::OccupierStatus& tuple, Player& player,
                             std::span<SlotOccupierModel* const> models, TimeSpan offline) {
    const auto& [modelName, slotIndex, level, upgrades, construction, mining] = tuple;
    const auto& slots = player.Slots();
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots.size()) {
        Log::Warning("A saved building names slot " + std::to_string(slotIndex) + " of a block with " +
                     std::to_string(slots.size()) + " slots; it is left out.");
        return;
    }
    const auto model = std::find_if(models.begin(), models.end(),
                                    [&](const SlotOccupierModel* m) { return m && m->ObjectName() == modelName; });
    if (model == models.end()) {
        Log::Warning("A saved building names the building \"" + modelName + "\", which no longer exists; it is left out.");
        return;
    }
    Slot* slot = slots[static_cast<std::size_t>(slotIndex)].get();
    std::shared_ptr<SlotOccupierInstance> instance = (*model)->CreateInstance(slot);
    if (!instance) return;

    // A stored identity that the new instance doesn't have is dropped silently.
    for (const auto& [identity, count] : upgrades) {
        for (Upgrade* upgrade : instance->UpgradeInstances) {
            if (upgrade && upgrade->UniqueIdentity() == identity) {
                PickTimes(*upgrade, count);
                break;
            }
        }
    }
    auto* miner = dynamic_cast<MinerOccupierInstance*>(instance.get());
    if (miner) miner->RefreshUpgrades();
    if (auto* barracks = dynamic_cast<BarracksOccupierInstance*>(instance.get())) barracks->RefreshUpgrades();

    ProgressionInstance& progression = *instance->ProgressionInstance;
    // The subtraction assumes a new instance starts at level 1. Saved level 4 with a maximum of 3
    // gives clamp(3, 0, 2), so two level-ups. The inner max keeps the upper bound from going below
    // zero, which std::clamp doesn't allow.
    const int levelUps = std::clamp(level - 1, 0, std::max(progression.MaxLevel() - progression.CurrentLevel, 0));
    for (int i = 0; i < levelUps; ++i) progression.ForceLevelUp();

    // Read after upgrades and levels are replayed, so the comparison uses the restored building's
    // own duration.
    const std::int64_t buildSeconds = instance->EffectiveConstructionTime();
    // The comparison is strict: for a 600-second build with 200 seconds done, 400 offline seconds
    // still take the unfinished path, and 401 finish it here.
    const bool finished = construction <= TimeSpan() || buildSeconds == 0 ||
                          offline + construction > TimeSpan(buildSeconds * TimeSpan::TICKS_PER_SECOND);
    if (finished) {
        instance->Construct();
        instance->ForceFinishConstruction();
        // Time away counts as work: 30 minutes mined plus 2 hours offline resumes at 2 hours 30.
        if (miner) miner->NewWorkStatus(offline + mining);
        return;
    }
    // The construction reads local time; the login it is given lies exactly `offline` before now,
    // so a change of time zone or daylight saving meanwhile gains or loses nothing.
    instance->ConstructAfterOffline(construction, platform::DateTime::Now() - offline);
}

}  // namespace quillon
