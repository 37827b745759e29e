#pragma once

#include <algorithm>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"

namespace quillon {

// A place in a raided block where a prop may stand; its object carries the tag "PlaceableSocket".
class PlacableSocket : public platform::Behaviour {
    QUILLON_COMPONENT(PlacableSocket)

public:
    static constexpr const char* TAG = "PlaceableSocket";
    static void Reflect(platform::Reflection<PlacableSocket>& r);

    // The prop groups this socket can hold.
    std::vector<int> AcceptedGroups;
    bool Accepts(int group) const { return std::find(AcceptedGroups.begin(), AcceptedGroups.end(), group) != AcceptedGroups.end(); }
};

}  // namespace quillon
