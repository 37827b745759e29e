/*
 * Builds the hero selection screen from a template and hands each offered character to the item at
 * the same index. Create returns the screen, which the caller later removes with Dispose; the
 * items report a pick straight to the caller's callback.
 */
#include "ui/characters/CharacterSelectionUI.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

using platform::Log;

void CharacterSelectionUI::Reflect(platform::Reflection<CharacterSelectionUI>& r) {
    r.Field("UnavailalbeCharacterTint", &CharacterSelectionUI::UnavailalbeCharacterTint)
        .Field("SelectionItems", &CharacterSelectionUI::SelectionItems);
}

CharacterSelectionUI* CharacterSelectionUI::Create(const platform::Template& view,
                                                   std::span<CharacterModel* const> avatars,
                                                   std::function<void(CharacterModel*)> avatarSelected) {
    platform::GameObject* copy = platform::Instantiate(view);
    auto* screen = copy ? copy->GetComponent<CharacterSelectionUI>() : nullptr;
    if (!screen) {
        Log::Error("The character selection template '" + view.Name() +
                   "' has no CharacterSelectionUI on its root, so no hero can be chosen; add one to the template.");
        // The copy already exists in the scene, so it is removed before reporting failure.
        if (copy) platform::Destroy(copy);
        return nullptr;
    }
    if (avatars.empty()) {
        Log::Error("Cannot populate Character Selection View when provided avatrs collection is null.");
        // The screen is still returned, so the caller has to dispose of it in this case as well.
        return screen;
    }
    if (avatars.size() != screen->SelectionItems.size()) {
        Log::Warning("Provided avatars collection is not equal to the amount of character item selection views, this "
                     "may cause unwanted behaviour.");
    }
    // Stops at the shorter list: five characters and three items fill items 0 to 2, while three
    // characters and five items leave items 3 and 4 as authored.
    for (std::size_t i = 0; i < avatars.size() && i < screen->SelectionItems.size(); ++i) {
        if (CharacterSelectItem* item = screen->SelectionItems[i].Get()) {
            item->Populate(avatars[i], screen->UnavailalbeCharacterTint, avatarSelected);
        }
    }
    return screen;
}

void CharacterSelectionUI::Dispose() { platform::Destroy(GetGameObject()); }

void CharacterSelectionUI::Dispose(float delay) { platform::Destroy(GetGameObject(), delay); }

}  // namespace quillon
