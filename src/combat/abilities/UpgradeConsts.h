#pragma once

namespace quillon {

// The upgrade names that follow an action's name in an ability's upgrade keys
// ("<action>_<name>").
struct UpgradeConsts {
    static constexpr const char* LEVEL_UP = "levelup";
    static constexpr const char* COOLDOWN = "speed";
    static constexpr const char* DAMAGE = "damage";
    static constexpr const char* MANA_COST = "manacost";
    static constexpr const char* AOE = "aoe";
    static constexpr const char* AREA = "area";
    static constexpr const char* RANGE = "range";
    static constexpr const char* DURATION = "duration";
    static constexpr const char* AMOUNT = "amount";
    static constexpr const char* UNLOCK = "unlock";
};

}  // namespace quillon
