#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "shared/LerpedSteps.h"

namespace quillon {

class BarracksOccupierInstance;

// One barracks' running spawn schedule in a raid: the barracks and an enumerator over its spawn
// times (seconds from the start of spawning) whose current element is the next spawn time.
// Two schedules are equal when they hold the same barracks and the same enumerator object, so a
// copy of a schedule finds and removes its entry in a list.
struct RunSpawnSteps {
    using Steps = LerpedSteps::Enumerator;
    using Pair = std::pair<std::shared_ptr<BarracksOccupierInstance>, std::shared_ptr<Steps>>;

    std::shared_ptr<BarracksOccupierInstance> occupier;
    std::shared_ptr<Steps> steps;

    RunSpawnSteps() = default;
    RunSpawnSteps(std::shared_ptr<BarracksOccupierInstance> barracks, std::shared_ptr<Steps> times)
        : occupier(std::move(barracks)), steps(std::move(times)) {}
    RunSpawnSteps(Pair pair) : occupier(std::move(pair.first)), steps(std::move(pair.second)) {}  // NOLINT: converts
    operator Pair() const { return {occupier, steps}; }                                          // NOLINT: converts

    friend bool operator==(const RunSpawnSteps& a, const RunSpawnSteps& b) {
        return a.occupier == b.occupier && a.steps == b.steps;
    }

    // The next spawn time.
    float Next() const { return steps->Current(); }

    // The barracks' schedule over a raid of `battleTime` seconds, advanced to its first time.
    // None for an empty entry, a barracks without a barracks model, or a schedule without any
    // time inside the raid (such a barracks spawns nothing).
    static std::optional<RunSpawnSteps> GetSpawnStep(std::shared_ptr<BarracksOccupierInstance> barracks, float battleTime);

    // The schedules of an opponent's barracks: entries below both `slotCount` and the list's
    // length, empty entries (slots of a self raid without a barracks) skipped.
    static std::vector<RunSpawnSteps> GetSpawnSteps(std::span<const std::shared_ptr<BarracksOccupierInstance>> barracks,
                                                    std::size_t slotCount, float battleTime);

    // One fight frame of spawning, `elapsed` seconds after spawning started: every schedule whose
    // next time is strictly below `elapsed` spawns one troop (list order), then each of those is
    // advanced, and a schedule with no further time leaves the list (so does one whose times stop
    // growing, logged). A schedule spawns at most
    // once per frame however many of its times have passed. Returns the number spawned.
    static int SpawnDue(std::vector<RunSpawnSteps>& schedules, float elapsed,
                        const std::function<void(BarracksOccupierInstance&)>& spawn);
};

}  // namespace quillon
