#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class Arena;

// An arena's card on the raid-start card: icon, "Arena <n>", name and the player's MMR. Every
// widget may be absent.
class ArenaView : public platform::Behaviour {
    QUILLON_COMPONENT(ArenaView)

public:
    static void Reflect(platform::Reflection<ArenaView>& r);

    void Populate(const Arena& arena, int mmr);

    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::TextLabel> _number;
    platform::Ref<platform::TextLabel> _name;
    platform::Ref<platform::TextLabel> _description;
    // Kept for the layout; nothing writes it.
    platform::Ref<platform::TextLabel> _arenaMmr;
    platform::Ref<platform::TextLabel> _playerMmr;
};

}  // namespace quillon
