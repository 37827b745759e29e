#pragma once

#include <memory>
#include <string>

#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// What a character is in the game: an authored model, an enemy, a non-player or the player's own.
enum class CharacterType { Model = 0, NPC = 1, Enemy = 2, Player = 3 };
QUILLON_ENUM_NAMES(CharacterType, Model, NPC, Enemy, Player)

// An authored character definition. This is the part the player model needs; the views,
// inventory, levels and abilities are added by the character module.
class CharacterModel : public platform::Asset {
    QUILLON_ASSET(CharacterModel)

public:
    bool Available = true;
    // The display name; the save record stores the avatar by it.
    std::string Name;
    float InitialHitPoints = 100.0f;

    const std::string& ObjectName() const { return Asset::Name(); }

    QUILLON_FIELDS(CharacterModel, Available, Name, InitialHitPoints)
};

// A run-time character made from a model.
class CharacterInstance {
public:
    CharacterInstance(CharacterModel* model, CharacterType type) : Model(model), Type(type) {}

    static std::shared_ptr<CharacterInstance> Create(CharacterModel* model, CharacterType type) {
        return std::make_shared<CharacterInstance>(model, type);
    }

    CharacterModel* Model = nullptr;
    CharacterType Type = CharacterType::Model;
};

}  // namespace quillon
