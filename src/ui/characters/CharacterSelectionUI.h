#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "ui/characters/CharacterSelectItem.h"

namespace quillon {

class CharacterModel;

// The screen on which a new player chooses a hero: one item per offered character, in order.
class CharacterSelectionUI : public platform::Behaviour {
    QUILLON_COMPONENT(CharacterSelectionUI)

public:
    static void Reflect(platform::Reflection<CharacterSelectionUI>& r);

    platform::Color UnavailalbeCharacterTint = platform::Color::WHITE;
    std::vector<platform::Ref<CharacterSelectItem>> SelectionItems;

    // The screen from `view`, item i showing avatars[i] for each i both have (the extra avatars
    // are not shown; a count that differs is a warning); with no avatars it populates nothing
    // (an error line). Null when the template has no CharacterSelectionUI on its root.
    static CharacterSelectionUI* Create(const platform::Template& view, std::span<CharacterModel* const> avatars,
                                        std::function<void(CharacterModel*)> avatarSelected);
    // Removes the screen at the end of this frame, or after `delay` seconds.
    void Dispose();
    void Dispose(float delay);
};

}  // namespace quillon
