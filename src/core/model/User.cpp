/*
 * Makes a new user and its player from the settings, or from no resources and no block when the
 * settings are null.
 */
#include "core/model/User.h"

#include "platform/time/Clock.h"
#include "platform/log/Log.h"

namespace quillon {

std::unique_ptr<User> User::CreateNewUser(GameSettings* settings) {
    auto user = std::make_unique<User>();
    user->settings_ = settings;
    user->_newUser = true;
    if (settings) {
        // The player keeps this raw address, which stays valid because returning the unique_ptr
        // does not move the user itself.
        user->player_ = Player::Create(user.get(), settings->StartingResources, settings->PlayerDungeon);
    } else {
        platform::Log::Error("A user was made without game settings; it starts with no resources and no base. "
                             "Load the GameSettings asset before making the user.");
        user->player_ = Player::Create(user.get(), {}, nullptr);
    }
    user->LastLogin = platform::Clock::Now();
    return user;
}

}  // namespace quillon
