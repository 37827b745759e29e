/*
 * Brings up the social SDK and turns its hide and show notices into a change of the game's time
 * scale. Awake either reports activation at once or starts the SDK, in which case InitCallback
 * reports it later. The callbacks are static and the handler is shared by the whole program, so
 * neither depends on a living component.
 */
#include "core/analytics/SocialAnalytics.h"

#include <utility>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/sdk/Sdks.h"

namespace quillon {

using platform::Log;

namespace {
SocialAnalytics::HideGameHandler& CurrentHideGameHandler() {
    // A function-local static is built on first use, so a handler can be set at any point of
    // startup. It starts empty, which selects the default handling.
    static SocialAnalytics::HideGameHandler handler;
    return handler;
}
}  // namespace

void SocialAnalytics::Awake() {
    auto sdk = platform::Sdks::Social();
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        Log::Info("Social SDK already initialized; reporting app activation");
        sdk->ActivateApp();
    } else {
        Log::Info("Initializing the social SDK");
        sdk->Initialize(&SocialAnalytics::InitCallback, &SocialAnalytics::OnHideGame);
    }
}

void SocialAnalytics::InitCallback() {
    auto sdk = platform::Sdks::Social();
    // The callback alone does not prove success, so the SDK's state is checked again before
    // activation is reported.
    if (!sdk || !sdk->IsInitialized()) {
        Log::Error("Failed to initialize the social SDK");
        return;
    }
    Log::Info("Social SDK initialized; reporting app activation");
    sdk->ActivateApp();
}

void SocialAnalytics::OnHideGame(bool isGameShown) {
    // A copy: the handler may replace itself.
    const HideGameHandler handler = CurrentHideGameHandler();
    if (handler) {
        handler(isGameShown);
    } else {
        SetTimeScaleForHideGame(isGameShown);
    }
}

void SocialAnalytics::SetHideGameHandler(HideGameHandler handler) { CurrentHideGameHandler() = std::move(handler); }

void SocialAnalytics::SetTimeScaleForHideGame(bool isGameShown) {
    // After the quit notification nothing resumes.
    if (isGameShown && platform::Application::IsQuitting()) return;
    // Showing sets exactly 1, not the scale that was in force before hiding.
    platform::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace quillon
