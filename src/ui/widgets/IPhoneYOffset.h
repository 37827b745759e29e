#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"

namespace quillon {

// Authored offsets for screens with a notch; nothing reads them.
class IPhoneYOffset : public platform::Behaviour {
    QUILLON_COMPONENT(IPhoneYOffset)

public:
    static void Reflect(platform::Reflection<IPhoneYOffset>& r);

    float yOffset = 0.0f;
    float scaleAdjustment = 1.0f;
};

}  // namespace quillon
