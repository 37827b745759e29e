#pragma once

#include "platform/math/Color.h"
#include "platform/object/GameObject.h"

namespace quillon {

class Enemy;

// Turns an enemy into an ally of the player: it drops nothing, looks like an ally and loses
// health steadily; its object is tagged "Character" on layer 13, its health "Player" (so enemy
// attacks hurt it), and its targeter, damager and shots go for objects tagged "Enemy". The
// health bar's "Fill" image takes the tint's hue.
class TeamExt {
public:
    TeamExt() = delete;

    static constexpr const char* ALLY_TAG = "Character";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr const char* FILL_IMAGE = "Fill";
    static constexpr int ALLY_LAYER = 13;

    static void ConvertToPlayerTeam(Enemy& enemy, platform::Color tint);
    // The object form: tags, layer, targets and the bar's colour (each missing part is skipped).
    static void ConvertToPlayerTeam(platform::GameObject& object, platform::Color tint);
};

}  // namespace quillon
