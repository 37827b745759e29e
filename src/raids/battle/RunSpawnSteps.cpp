/*
 * Builds spawn schedules for a raid's barracks and works them off frame by frame during the fight.
 * GetSpawnSteps collects them through GetSpawnStep, which leaves each enumerator on its first
 * time; SpawnDue depends on that, because it reads the current time before it advances. Copies of
 * a schedule share one enumerator, so advancing a marked copy also moves the entry in the caller's
 * list.
 */
#include "raids/battle/RunSpawnSteps.h"

#include <algorithm>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "platform/log/Log.h"
#include "platform/text/TextFormat.h"

namespace quillon {

std::optional<RunSpawnSteps> RunSpawnSteps::GetSpawnStep(std::shared_ptr<BarracksOccupierInstance> barracks, float battleTime) {
    if (!barracks) return std::nullopt;
    const BarracksOccupierModel* model = barracks->BarrackModel();
    if (!model) return std::nullopt;
    auto steps = std::make_shared<Steps>(model->SpawnSteps.GetSteps(battleTime).GetEnumerator());
    if (!steps->MoveNext()) return std::nullopt;
    return RunSpawnSteps(std::move(barracks), std::move(steps));
}

std::vector<RunSpawnSteps> RunSpawnSteps::GetSpawnSteps(std::span<const std::shared_ptr<BarracksOccupierInstance>> barracks,
                                                        std::size_t slotCount, float battleTime) {
    std::vector<RunSpawnSteps> schedules;
    // The smaller limit wins: 5 slots with 3 entries visit 3, and 2 slots with 3 entries leave the
    // third out.
    const std::size_t count = std::min(slotCount, barracks.size());
    schedules.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (auto schedule = GetSpawnStep(barracks[i], battleTime)) schedules.push_back(std::move(*schedule));
    }
    return schedules;
}

int RunSpawnSteps::SpawnDue(std::vector<RunSpawnSteps>& schedules, float elapsed,
                            const std::function<void(BarracksOccupierInstance&)>& spawn) {
    // Marked by copy: spawning may run game code, and the list is changed only after all spawns.
    std::vector<RunSpawnSteps> marked;
    for (const RunSpawnSteps& schedule : schedules) {
        // At elapsed 5, a next time of 2 is due, while one of exactly 5 waits for a later frame.
        if (schedule.Next() < elapsed) marked.push_back(schedule);
    }
    for (const RunSpawnSteps& schedule : marked) spawn(*schedule.occupier);
    for (const RunSpawnSteps& schedule : marked) {
        const float before = schedule.Next();
        if (schedule.steps->MoveNext()) {
            if (!schedule.steps->Stalled()) continue;
            // Times that stop growing would spawn a troop every frame from here on.
            platform::Log::Error(platform::Format(
                "The spawn schedule of barracks '{0}' stopped growing after {1} s; it spawns no more troops this raid. "
                "Give its SpawnSteps positive step sizes.",
                schedule.occupier->ObjectName(), before));
        }
        // Reached by exhausted and stalled schedules alike. The entry is looked up by equality
        // because earlier erasures shift positions; one already gone is skipped.
        auto it = std::find(schedules.begin(), schedules.end(), schedule);
        if (it != schedules.end()) schedules.erase(it);
    }
    return static_cast<int>(marked.size());
}

}  // namespace quillon
