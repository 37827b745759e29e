/*
 * Gathers the building definitions and takes over the given user, or makes one from the settings
 * when none is given.
 */
#include "core/model/GameData.h"

#include "base/buildings/BarracksOccupierModel.h"
#include "platform/content/Resources.h"

namespace quillon {

std::unique_ptr<GameData> GameData::Create(std::unique_ptr<User> user, GameSettings* settings) {
    auto data = std::make_unique<GameData>();
    data->Initialize(std::move(user), settings);
    return data;
}

void GameData::Initialize(std::unique_ptr<User> user, GameSettings* settings) {
    definitions_ = platform::Resources::LoadAll<SlotOccupierModel>("");
    user_ = user ? std::move(user) : User::CreateNewUser(settings);
}

std::vector<SlotOccupierModel*> GameData::BarrackDefinitions() const {
    std::vector<SlotOccupierModel*> out;
    for (SlotOccupierModel* model : definitions_) {
        // The cast accepts models derived from the barracks type as well, and the result keeps the
        // order of definitions_.
        if (dynamic_cast<BarracksOccupierModel*>(model)) out.push_back(model);
    }
    return out;
}

}  // namespace quillon
