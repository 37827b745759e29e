/*
 * Answers what a building definition costs, whether the player holds enough MMR for it and which
 * keys its level values may use, and makes buildings from it. OnEnable first refreshes the derived
 * data through OnValidate, then checks the level list and interval. Those checks only log, so a
 * definition that fails them still loads.
 */
#include "base/buildings/SlotOccupierModel.h"

#include <algorithm>
#include <cctype>

#include "base/buildings/SlotOccupierInstance.h"
#include "core/model/GameState.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"

namespace quillon {

ResourceAmountTuple SlotOccupierModel::ResourceCost() const {
    // front() on an empty list is undefined, so a definition without levels returns early.
    if (Progression.Progression.empty()) return {};
    return Progression.Progression.front().Cost;
}

// Searches the resources anew on each call and keeps no result, so frequent callers pay for the
// whole search. The match is a substring: "MMR" and "Player_mmr" both qualify.
ResourceModel* SlotOccupierModel::MmrResource() {
    for (ResourceModel* resource : platform::Resources::LoadAll<ResourceModel>("")) {
        std::string name = resource->ObjectName();
        // tolower is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name.find("mmr") != std::string::npos) return resource;
    }
    return nullptr;
}

bool SlotOccupierModel::PlayerHoldsMmr(int amount) {
    Player* player = GameState::CurrentPlayer();
    ResourceModel* mmr = MmrResource();
    if (!player || !mmr) return false;
    return player->Economy().CanPurchase(mmr, static_cast<float>(amount));
}

bool SlotOccupierModel::HasEnoughMMR() const { return PlayerHoldsMmr(MinimumMMRForPurchase); }

// The order is part of the content format: a level value refers to its key by position, so
// IdentifierIndex 1 means LevelUpCost. Inserting or moving a key changes what existing indexes
// mean.
std::vector<std::string> SlotOccupierModel::ProgressionIdentifiers() const {
    return {ProgressionIdentifier_ConstructionTime, ProgressionIdentifier_LevelUpCost, ProgressionIdentifier_Rarity0,
            ProgressionIdentifier_Rarity1,          ProgressionIdentifier_Rarity2,     ProgressionIdentifier_OrbReward};
}

void SlotOccupierModel::OnBeforeSerialize() {
    // Set first, so the level list's own step runs with this model as its module.
    Progression.Module = this;
    Progression.OnBeforeSerialize();
}

std::shared_ptr<SlotOccupierInstance> SlotOccupierModel::CreateInstance(Slot* slot) {
    return SlotOccupierInstance::Create(this, slot);
}

void SlotOccupierModel::OnValidate() {
    // Counted from zero each time, so repeated calls do not add up. Null entries are skipped here,
    // as they are in SetUpUpgrades.
    _totalUpgrades = 0;
    for (const Upgrade* upgrade : AssignedUpgrades) {
        if (upgrade) _totalUpgrades += upgrade->LimitedAmount();
    }
    OnBeforeSerialize();
}

void SlotOccupierModel::OnEnable() {
    OnValidate();
    const std::string where = "Building definition '" + ObjectName() + "'";
    if (Progression.Progression.empty()) {
        platform::Log::Error(where + " has no levels; it costs nothing and builds at once. Give its Progression at least one level.");
    }
    // The call is virtual, so a kind that adds keys widens the accepted range. With the six keys
    // above, index 5 passes and 6 is logged; levels are reported from 1.
    const auto keys = ProgressionIdentifiers();
    for (std::size_t level = 0; level < Progression.Progression.size(); ++level) {
        for (const UpgradeInstance& value : Progression.Progression[level].Upgrades) {
            // Negative values are tested first, because -1 cast to size_t would become a huge
            // number.
            if (value.IdentifierIndex < 0 || static_cast<std::size_t>(value.IdentifierIndex) >= keys.size()) {
                platform::Log::Error(where + " level " + std::to_string(level + 1) + " has a value with IdentifierIndex " +
                                     std::to_string(value.IdentifierIndex) + ", which names no key; it is ignored. Use 0 to " +
                                     std::to_string(keys.size() - 1) + ".");
            }
        }
    }
    // CurrentProgressionToNextLevel divides by this interval and returns 0 when it is not
    // positive.
    if (UpgradeIntervals <= 0) {
        platform::Log::Error(where + " has UpgradeIntervals " + std::to_string(UpgradeIntervals) +
                             "; its upgrade progress reads 0. Set UpgradeIntervals to 1 or more.");
    }
}

// The strings are separate from the member names, so renaming a member does not rename its field.
// _totalUpgrades is left out because OnValidate recomputes it.
void SlotOccupierModel::Reflect(platform::Reflection<SlotOccupierModel>& r) {
    r.Field("ViewPrefab", &SlotOccupierModel::ViewPrefab)
     .Field("Name", &SlotOccupierModel::Name)
     .Field("Description", &SlotOccupierModel::Description)
     .Field("Icon", &SlotOccupierModel::Icon)
     .Field("AvailableToPurchase", &SlotOccupierModel::AvailableToPurchase)
     .Field("MinimumMMRForPurchase", &SlotOccupierModel::MinimumMMRForPurchase)
     .Field("PurchasableOnce", &SlotOccupierModel::PurchasableOnce)
     .Field("PresentorModel", &SlotOccupierModel::PresentorModel)
     .Field("PresentorSizeOffset", &SlotOccupierModel::PresentorSizeOffset)
     .Field("PresentorHeightOffset", &SlotOccupierModel::PresentorHeightOffset)
     .Field("SharedUpgrades", &SlotOccupierModel::SharedUpgrades)
     .Field("AssignedUpgrades", &SlotOccupierModel::AssignedUpgrades)
     .Field("UpgradeIntervals", &SlotOccupierModel::UpgradeIntervals)
     .Field("Progression", &SlotOccupierModel::Progression);
}

}  // namespace quillon
