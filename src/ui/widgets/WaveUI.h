#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"

namespace quillon {

// Marks the raid's wave display; it has no behaviour of its own.
class WaveUI : public platform::Behaviour {
    QUILLON_COMPONENT(WaveUI)

public:
    static void Reflect(platform::Reflection<WaveUI>& r);
};

}  // namespace quillon
