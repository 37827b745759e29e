#pragma once

#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "raids/props/OccupancyByMMR.h"
#include "raids/props/PlaceableLogic.h"

namespace quillon {

// Fills a random share of a raided block's prop sockets at raid start, group by group (groups
// 0 .. n-1), with the props allowed at the player's MMR, chosen by weight.
class PlaceObjectDirector : public platform::Behaviour {
    QUILLON_COMPONENT(PlaceObjectDirector)

public:
    static void Reflect(platform::Reflection<PlaceObjectDirector>& r);

    void Place(int mmr);

    std::vector<PlaceableLogic> Placeables;
    std::vector<quillon::OccupancyByMMR> OccupancyByMMR;
};

}  // namespace quillon
