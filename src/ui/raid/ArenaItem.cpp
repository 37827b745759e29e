/*
 * Fills one arena card from an Arena in a single pass and hooks up its button. The arena is only
 * read during the call, so later changes to it do not reach the card.
 */
#include "ui/raid/ArenaItem.h"

#include "core/model/Arena.h"
#include "platform/text/TextFormat.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void ArenaItem::Reflect(platform::Reflection<ArenaItem>& r) {
    r.Field("Btn", &ArenaItem::Btn)
        .Field("Icon", &ArenaItem::Icon)
        .Field("MMR", &ArenaItem::MMR)
        .Field("MMRValue", &ArenaItem::MMRValue)
        .Field("Number", &ArenaItem::Number)
        .Field("Name", &ArenaItem::Name)
        .Field("LockedMaterial", &ArenaItem::LockedMaterial);
}

// Meant to run once per card, as AttackPanelUI::Populate does with each new instance: a second
// call would add another click listener beside the first.
void ArenaItem::Initialize(const Arena& arena, std::function<void()> buttonAc) {
    if (platform::Button* button = Btn.Get()) button->OnClick.AddListener(std::move(buttonAc));
    if (platform::Image* icon = Icon.Get()) icon->Sprite = IconSprite(arena.Icon);
    if (platform::TextLabel* number = Number.Get()) number->SetText(std::to_string(arena.Number));
    if (platform::TextLabel* name = Name.Get()) name->SetText(arena.DescriptiveName);
    const bool locked = arena.IsLocked();
    // An unlocked arena hides the MMR object, so its value text can be left as it is.
    if (platform::GameObject* mmr = MMR.Get()) mmr->SetActive(locked);
    if (locked) {
        if (platform::TextLabel* value = MMRValue.Get()) value->SetText(platform::ToString(arena.MMRRange.x));
        // Without a LockedMaterial the icon keeps the material it has.
        if (platform::Image* icon = Icon.Get(); icon && LockedMaterial) icon->Material = LockedMaterial;
    }
}

}  // namespace quillon
