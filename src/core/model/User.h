#pragma once

#include <memory>

#include "core/model/GameSettings.h"
#include "core/model/Player.h"
#include "platform/time/DateTime.h"

namespace quillon {

// The session's user: the player, the settings it was made from, when it last logged in (local
// time) and whether it is new.
class User {
public:
    // A new user seeded from the settings, logged in now.
    static std::unique_ptr<User> CreateNewUser(GameSettings* settings);

    Player& GetPlayer() const { return *player_; }
    GameSettings* Settings() const { return settings_; }
    platform::DateTime LastLogin;
    bool NewUser() const { return _newUser; }
    void SetNewUser(bool newUser) { _newUser = newUser; }

private:
    std::unique_ptr<Player> player_;
    GameSettings* settings_ = nullptr;
    bool _newUser = true;
};

}  // namespace quillon
