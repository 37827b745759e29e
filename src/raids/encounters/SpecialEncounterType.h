#pragma once

#include <string>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "raids/encounters/RewardParams.h"

namespace quillon {

// One kind of special encounter a raid can meet: its card texts, when it fires and its reward.
class SpecialEncounterType : public platform::Asset {
    QUILLON_ASSET(SpecialEncounterType)

public:
    static void Reflect(platform::Reflection<SpecialEncounterType>& r);

    std::string Icon;
    std::string Name;
    std::string Description;
    bool UseEncounterTimeOverride = false;
    // A fraction of the raid length.
    float EncounterTimeOverride = 0.5f;
    RewardParams Reward;
};

}  // namespace quillon
