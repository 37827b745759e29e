/*
 * Writes an arena and the player's MMR into the widgets of a card. It is a one-way copy with no
 * subscriptions, so the card changes only when Populate is called again.
 */
#include "ui/raid/ArenaView.h"

#include "core/model/Arena.h"
#include "platform/content/Reflection.h"
#include "platform/text/TextFormat.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void ArenaView::Reflect(platform::Reflection<ArenaView>& r) {
    r.Field("_icon", &ArenaView::_icon)
        .Field("_number", &ArenaView::_number)
        .Field("_name", &ArenaView::_name)
        .Field("_description", &ArenaView::_description)
        .Field("_arenaMmr", &ArenaView::_arenaMmr)
        .Field("_playerMmr", &ArenaView::_playerMmr);
}

// The MMR comes from the caller and is not looked up here. Each widget is checked on its own, so a
// layout lacking one still gets the others filled.
void ArenaView::Populate(const Arena& arena, int mmr) {
    if (platform::Image* icon = _icon.Get()) icon->Sprite = IconSprite(arena.Icon);
    // Arena number 3 reads "Arena 3", where ArenaItem shows the bare number.
    if (platform::TextLabel* number = _number.Get()) number->SetText(platform::Format("Arena {0}", arena.Number));
    if (platform::TextLabel* name = _name.Get()) name->SetText(arena.DescriptiveName);
    if (platform::TextLabel* description = _description.Get()) description->SetText(arena.DescriptiveName);
    if (platform::TextLabel* player = _playerMmr.Get()) player->SetText(std::to_string(mmr));
}

}  // namespace quillon
