#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/abilities/AbilityInfoView.h"

namespace quillon {

// An ability card won from a gift, with the number of duplicates won.
class AbilityFromBookView : public platform::Behaviour {
    QUILLON_COMPONENT(AbilityFromBookView)

public:
    static void Reflect(platform::Reflection<AbilityFromBookView>& r);

    platform::Ref<AbilityInfoView> view;
    platform::Ref<platform::TextLabel> amount;
};

}  // namespace quillon
