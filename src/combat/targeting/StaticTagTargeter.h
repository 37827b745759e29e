#pragma once

#include <string>

#include "combat/targeting/Targeter.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Aims at the first object found with Tag; looks again every frame while it has none.
class StaticTagTargeter : public Targeter {
    QUILLON_COMPONENT(StaticTagTargeter)

public:
    static void Reflect(platform::Reflection<StaticTagTargeter>& r);

    void Awake() override { AquireTarget(); }
    void Update() override;
    platform::Transform* Target() override { return _target.Get(); }
    void AquireTarget();

    std::string Tag;
};

}  // namespace quillon
