#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class AbilityInfoView;
class Upgrade;

// One upgrade card: icon, name and description, the frame coloured by the upgrade's tier, and
// the ability card and marks shown for an upgrade tied to an ability, the marks of an unlock.
class UpgradeCard : public platform::Behaviour {
    QUILLON_COMPONENT(UpgradeCard)

public:
    static void Reflect(platform::Reflection<UpgradeCard>& r);

    // Nothing for no upgrade.
    void Populate(const Upgrade* upgrade);
    void ChangeTier(std::uint8_t tier);
    // Tiers 0, 1 and 2; any other is an error (std::out_of_range).
    platform::Color GetTierColor(std::uint8_t tier) const;

    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::TextLabel> Header;
    platform::Ref<platform::TextLabel> Description;
    platform::Ref<AbilityInfoView> _abilityInfoView;
    std::vector<platform::Ref<platform::GameObject>> _abilityInfoObjects;
    std::vector<platform::Ref<platform::GameObject>> _abilityUnlockObjects;
    platform::Ref<platform::Image> Frame;
    platform::Ref<platform::Image> RarityFrame;
    platform::Ref<platform::Image> HeaderFrame;
    platform::Color RarityColor0{1, 1, 1, 1};
    platform::Color RarityColor1{0, 1, 0, 1};
    platform::Color RarityColor2{1, 0.92156863f, 0.015686275f, 1};
    platform::AuthoredEvent<> OnSelected;
};

}  // namespace quillon
