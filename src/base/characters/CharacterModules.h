#pragma once

#include <vector>

#include "base/characters/CharacterType.h"
#include "platform/content/ContentFields.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace quillon {

// The parts of a character view that one character type uses.
struct CharacterModules {
    CharacterType Type = CharacterType::Model;
    std::vector<platform::Ref<platform::GameObject>> GameobjectsModules;
    std::vector<platform::Ref<platform::Component>> ComponentModules;
};
QUILLON_FIELDS_OF(CharacterModules, Type, GameobjectsModules, ComponentModules)

}  // namespace quillon
