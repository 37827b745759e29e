#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/loop/Task.h"
#include "raids/opponents/Difficulty.h"

namespace quillon {

class CharacterInstance;
class DungeonBlockInstance;
class DungeonBlockModel;

// What the base needs of the raid side: start a raid and get a task that completes when the raid's
// result screen is shown. The raid's manager (BattleManager) implements it; GameManager refers to
// it through its BattleManager field.
class IRaidLauncher {
public:
    virtual ~IRaidLauncher() = default;
    // A raid against a generated opponent on `block`; `name` is the attacker's for a revenge raid.
    virtual platform::Task<> Attack(Difficulty difficulty, std::shared_ptr<CharacterInstance> avatar,
                                    DungeonBlockModel* block, std::optional<std::string> name) = 0;
    // A test of the player's own defences on a fresh copy of `block`.
    virtual platform::Task<> AttackSelf(std::shared_ptr<CharacterInstance> avatar, DungeonBlockInstance& block) = 0;
};

}  // namespace quillon
