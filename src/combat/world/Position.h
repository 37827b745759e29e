#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/ComponentRegistry.h"

namespace quillon {

// Marks a point in a scene, such as a hero spawn point of a base block.
class Position : public platform::Behaviour {
    QUILLON_COMPONENT(Position)
};

}  // namespace quillon
