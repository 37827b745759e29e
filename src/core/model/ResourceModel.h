#pragma once

#include <string>

#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// One kind of resource (gold, MMR, energy, ...). `Name` is what the save record keys amounts
// by; the asset's object name is what the game-state lookups match text against.
class ResourceModel : public platform::Asset {
    QUILLON_ASSET(ResourceModel)

public:
    std::string Name;
    std::string Icon;

    const std::string& ObjectName() const { return Asset::Name(); }

    QUILLON_FIELDS(ResourceModel, Name, Icon)
};

// A resource with an amount: costs, rewards, starting resources and economy snapshots.
struct ResourceAmountTuple {
    ResourceModel* Resource = nullptr;
    float Amount = 0.0f;

    friend bool operator==(const ResourceAmountTuple&, const ResourceAmountTuple&) = default;
};
QUILLON_FIELDS_OF(ResourceAmountTuple, Resource, Amount)

}  // namespace quillon
