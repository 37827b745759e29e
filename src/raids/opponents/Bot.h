#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"
#include "raids/opponents/Difficulty.h"

namespace quillon {

class BarracksOccupierInstance;

// A generated opponent. In a normal raid Barracks[j] is the j-th barracks placed; in a self raid
// Barracks[i] belongs to slot i and is empty where the slot holds none.
struct Bot {
    std::vector<std::shared_ptr<BarracksOccupierInstance>> Barracks;
    std::vector<ResourceAmountTuple> AvailableResources;
    std::string Name;
    int Level = 0;
    std::string Icon;
    float CalculatedPlayerNormalizedProgression = 0;
    Difficulty CalculatedDifficulty = Difficulty::Medium;

    Bot() = default;
    Bot(std::vector<ResourceAmountTuple> resources, Difficulty difficulty, int level, float playerProgression,
        std::vector<std::shared_ptr<BarracksOccupierInstance>> barracks, std::string icon, std::string name)
        : Barracks(std::move(barracks)),
          AvailableResources(std::move(resources)),
          Name(std::move(name)),
          Level(level),
          Icon(std::move(icon)),
          CalculatedPlayerNormalizedProgression(playerProgression),
          CalculatedDifficulty(difficulty) {}
};

}  // namespace quillon
