#pragma once

#include <vector>

#include "combat/targeting/Targeter.h"
#include "combat/targeting/TargeterPlatformTuple.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Answers with the first listed targeter for the platform the game runs on; none without one.
class PickTargeterByPlatform : public Targeter {
    QUILLON_COMPONENT(PickTargeterByPlatform)

public:
    static void Reflect(platform::Reflection<PickTargeterByPlatform>& r);

    platform::Transform* Target() override;
    platform::Vector3 Position() override;

    std::vector<TargeterPlatformTuple> targeters;

private:
    Targeter* ForPlatform() const;
};

}  // namespace quillon
