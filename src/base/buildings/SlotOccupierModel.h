#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/progression/IProgressionModule.h"
#include "base/progression/ProgressionModel.h"
#include "core/model/ResourceModel.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/rendering/Material.h"

namespace quillon {

class Slot;
class SlotOccupierInstance;

// A building definition: its view, texts, purchase rules, upgrades and level list. The kinds
// (miner, barracks, upgrade building) derive from it; CreateInstance makes the matching building.
class SlotOccupierModel : public platform::Asset, public IProgressionModule {
    QUILLON_ASSET(SlotOccupierModel)

public:
    static void Reflect(platform::Reflection<SlotOccupierModel>& r);
    static constexpr const char* ProgressionIdentifier_ConstructionTime = "ConstructionTime";
    static constexpr const char* ProgressionIdentifier_LevelUpCost = "LevelUpCost";
    static constexpr const char* ProgressionIdentifier_Rarity0 = "Rarity_0";
    static constexpr const char* ProgressionIdentifier_Rarity1 = "Rarity_1";
    static constexpr const char* ProgressionIdentifier_Rarity2 = "Rarity_2";
    static constexpr const char* ProgressionIdentifier_OrbReward = "OrbReward";

    // A SlotOccupierView template.
    platform::Template* ViewPrefab = nullptr;
    std::string Name;
    std::string Description;
    std::string Icon;
    // Shown on the view while the building is being placed.
    std::shared_ptr<platform::Material> BeforePlacementShader;
    bool AvailableToPurchase = true;
    int MinimumMMRForPurchase = 0;
    bool PurchasableOnce = false;
    platform::Template* PresentorModel = nullptr;
    float PresentorSizeOffset = 0.0f;
    float PresentorHeightOffset = 0.0f;
    bool SharedUpgrades = false;
    std::vector<Upgrade*> AssignedUpgrades;
    // Random upgrades per level.
    int UpgradeIntervals = 3;
    ProgressionModel Progression;
    int _totalUpgrades = 0;

    const std::string& ObjectName() const { return Asset::Name(); }
    // The purchase price: the cost of the first level (a zero cost without levels).
    ResourceAmountTuple ResourceCost() const;
    // Whether the current player holds MinimumMMRForPurchase of the MMR resource.
    bool HasEnoughMMR() const;
    // The first resource whose lower-cased object name contains "mmr", and whether the current
    // player holds at least `amount` of it (false without a player or such a resource).
    static ResourceModel* MmrResource();
    static bool PlayerHoldsMmr(int amount);

    std::vector<std::string> ProgressionIdentifiers() const override;
    virtual void OnBeforeSerialize();
    virtual void OnAfterDeserialize() {}
    // A building of this model's kind in the slot. A model of no known kind logs an error and
    // throws std::logic_error.
    virtual std::shared_ptr<SlotOccupierInstance> CreateInstance(Slot* slot);
    // Keeps the editor bookkeeping and the level list's key names current.
    virtual void OnValidate();
    // Names the level list's keys and checks the list (at least one level, keys in range).
    void OnEnable() override;
};

}  // namespace quillon
