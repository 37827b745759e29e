#pragma once

#include <memory>
#include <vector>

#include "core/model/GameSettings.h"
#include "base/buildings/SlotOccupierModel.h"
#include "core/model/User.h"

namespace quillon {

// The running game's data: the user and every building definition in the resource folders.
class GameData {
public:
    static std::unique_ptr<GameData> Create(std::unique_ptr<User> user, GameSettings* settings);
    // A null user makes a new one from the settings.
    void Initialize(std::unique_ptr<User> user, GameSettings* settings);

    User& GetUser() const { return *user_; }
    const std::vector<SlotOccupierModel*>& SlotOccupierDefinitions() const { return definitions_; }
    std::vector<SlotOccupierModel*> BarrackDefinitions() const;

private:
    std::unique_ptr<User> user_;
    std::vector<SlotOccupierModel*> definitions_;
};

}  // namespace quillon
