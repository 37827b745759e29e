#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class AbilityInstance;
class AbilityModel;

// The plain stat card of an ability: icon, name, description, damage, mana cost and range. Every
// widget may be missing.
class AbilityInfoViewNew : public platform::Behaviour {
    QUILLON_COMPONENT(AbilityInfoViewNew)

public:
    static void Reflect(platform::Reflection<AbilityInfoViewNew>& r);

    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::TextLabel> Name;
    platform::Ref<platform::TextLabel> Description;
    platform::Ref<platform::TextLabel> Damage;
    platform::Ref<platform::TextLabel> ResourceCost;
    platform::Ref<platform::TextLabel> Range;

    void PopulateInstance(const AbilityInstance* instance);
    // Nothing for no model.
    void PopulateModel(const AbilityModel* model);
};

}  // namespace quillon
