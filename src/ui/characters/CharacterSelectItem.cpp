/*
 * Fills one hero entry from a character model and wires its button to the caller's callback.
 * Availability decides the listener, the button state, the tint and the lock together.
 */
#include "ui/characters/CharacterSelectItem.h"

#include "base/characters/CharacterModel.h"
#include "platform/object/GameObject.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void CharacterSelectItem::Reflect(platform::Reflection<CharacterSelectItem>& r) {
    r.Field("_characterPortrait", &CharacterSelectItem::_characterPortrait)
        .Field("_name", &CharacterSelectItem::_name)
        .Field("_locked", &CharacterSelectItem::_locked)
        .Field("_button", &CharacterSelectItem::_button);
}

void CharacterSelectItem::Populate(CharacterModel* avatar, platform::Color notAvailableTint,
                                   std::function<void(CharacterModel*)> onPick) {
    // A null character leaves the item just as the template has it.
    if (!avatar) return;
    const bool available = avatar->Available;
    if (platform::Button* button = _button.Get()) {
        if (available) {
            platform::Ref<platform::Button> self(button);
            // Listeners are added without clearing earlier ones, so populate an item once. The
            // character is held by plain pointer and must outlive the button.
            button->OnClick.AddListener([avatar, onPick = std::move(onPick), self] {
                if (onPick) onPick(avatar);
                // Looked up again after the callback, which may have destroyed the screen.
                if (platform::Button* clicked = self.Get()) clicked->SetInteractable(false);
            });
        }
        button->SetInteractable(available);
    }
    if (platform::Image* portrait = _characterPortrait.Get()) {
        portrait->Sprite = IconSprite(avatar->FullBodyImage);
        if (!available) portrait->SetColor(notAvailableTint);
    }
    if (platform::TextLabel* name = _name.Get()) name->SetText(avatar->Name);
    if (platform::Image* locked = _locked.Get()) locked->GetGameObject()->SetActive(!available);
}

}  // namespace quillon
