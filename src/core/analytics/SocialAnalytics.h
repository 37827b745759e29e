#pragma once

#include <functional>

#include "platform/object/Behaviour.h"

namespace quillon {

// Starts the social network's SDK when created (or reports the app's activation when it is
// already running).
//
// The SDK hides and shows the game with its own screens. What happens then is one replaceable
// handler, so that the pause controller can take it over (SetHideGameHandler) and hold a pause
// while the game is hidden; until then the default handler sets the global time scale to 0 when
// hidden and 1 when shown.
class SocialAnalytics : public platform::Behaviour {
    QUILLON_COMPONENT(SocialAnalytics)

public:
    using HideGameHandler = std::function<void(bool isGameShown)>;

    void Awake() override;

    static void InitCallback();
    // The SDK's hide-game callback: passes the flag to the current handler.
    static void OnHideGame(bool isGameShown);

    // Replaces the hide-game handler; an empty one puts the default back.
    static void SetHideGameHandler(HideGameHandler handler);
    // The default handling: time scale 0 when hidden, 1 when shown (not after the quit notification).
    static void SetTimeScaleForHideGame(bool isGameShown);
};

}  // namespace quillon
