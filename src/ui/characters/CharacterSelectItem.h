#pragma once

#include <functional>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class CharacterModel;

// One hero of the character selection: portrait, name, a lock over heroes not on offer, and the
// button that picks it (once).
class CharacterSelectItem : public platform::Behaviour {
    QUILLON_COMPONENT(CharacterSelectItem)

public:
    static void Reflect(platform::Reflection<CharacterSelectItem>& r);

    platform::Ref<platform::Image> _characterPortrait;
    platform::Ref<platform::TextLabel> _name;
    platform::Ref<platform::Image> _locked;
    platform::Ref<platform::Button> _button;

    // An available hero is picked by one click (`onPick`, then the button turns off); another
    // shows the lock, its portrait tinted, and cannot be clicked.
    void Populate(CharacterModel* avatar, platform::Color notAvailableTint, std::function<void(CharacterModel*)> onPick);
};

}  // namespace quillon
