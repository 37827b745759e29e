#pragma once

#include <memory>
#include <string>

#include "core/model/ResourceModel.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// Buildings, in the form the player model needs: a definition asset with its barracks and
// miner kinds, a placed building with its construction state, and a miner's collectable
// amount. The building module fills in levels, costs, views and timers.

class SlotOccupierModel : public platform::Asset {
    QUILLON_ASSET(SlotOccupierModel)

public:
    std::string Name;
    QUILLON_FIELDS(SlotOccupierModel, Name)
};

class BarracksModel : public SlotOccupierModel {
    QUILLON_ASSET(BarracksModel)
};

class MinerModel : public SlotOccupierModel {
    QUILLON_ASSET(MinerModel)

public:
    ResourceModel* Resource = nullptr;
    QUILLON_FIELDS(MinerModel, Name, Resource)
};

// A miner's production state: what it has made ready to collect.
struct WorkStatus {
    ResourceModel* Resource = nullptr;
    float AmountToCollect = 0.0f;
};

class SlotOccupierInstance {
public:
    explicit SlotOccupierInstance(SlotOccupierModel* model) : Model(model) {}
    virtual ~SlotOccupierInstance() = default;

    SlotOccupierModel* Model = nullptr;
    // True while construction has not finished.
    bool ConstructionPending = false;
};

class MinerInstance : public SlotOccupierInstance {
public:
    using SlotOccupierInstance::SlotOccupierInstance;
    WorkStatus Work;
};

}  // namespace quillon
