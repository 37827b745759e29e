#include "core/model/Arena.h"

#include "core/model/GameState.h"
#include "platform/log/Log.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

bool Arena::IsLocked() const { return GameState::IsLocked(*this); }

DungeonBlockModel* Arena::Random() const {
    if (Blocks.empty()) {
        platform::Log::Error("The arena " + ToString() + " has no blocks to raid.");
        return nullptr;
    }
    return ExtensionMethods::ChooseRandom(Blocks);
}

}  // namespace quillon
