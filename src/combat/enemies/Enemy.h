#pragma once

#include <string>

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon {

// The root of an enemy view: its name and icon, and whether it is an elite (with its own name).
// The raid's enemy rules (health by MMR, allies, loot) grow on this component.
class Enemy : public platform::Behaviour {
    QUILLON_COMPONENT(Enemy)

public:
    static void Reflect(platform::Reflection<Enemy>& r);

    bool IsElite() const { return _elite; }

    std::string Name;
    std::string Description;
    platform::SpritePtr Icon;
    bool _elite = false;
    std::string EliteName;
};

}  // namespace quillon
