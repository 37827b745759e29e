#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class AbilityInstance;

// The widget kit's ability stat card: name, damage, mana cost and range of an ability (its icon
// is left as authored).
class AbilityInfoUIView : public platform::Behaviour {
    QUILLON_COMPONENT(AbilityInfoUIView)

public:
    static void Reflect(platform::Reflection<AbilityInfoUIView>& r);

    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::TextLabel> Name;
    platform::Ref<platform::TextLabel> Damage;
    platform::Ref<platform::TextLabel> ResourceCost;
    platform::Ref<platform::TextLabel> Range;

    void Populate(const AbilityInstance* instance);
};

}  // namespace quillon
