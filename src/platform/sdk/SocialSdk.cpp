/*
 * Imitates a social network's SDK with log lines, an activation count and callbacks sent by the
 * chosen delivery.
 */
#include "platform/sdk/SocialSdk.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon::platform {

void LocalSocialSdk::Initialize(InitCallback onInit, HideGameCallback onHideUnity) {
    onHide_ = std::move(onHideUnity);
    // Settled before onInit is delivered, since that callback may check it or activate at once.
    initialized_ = initSucceeds_;
    Log::Info(initialized_ ? "[Social] init" : "[Social] init failed");
    DeliverSdkCallback(delivery_, std::move(onInit));
}

void LocalSocialSdk::ActivateApp() {
    if (!initialized_) {
        Log::Warning("[Social] activateApp before init; dropped");
        return;
    }
    ++activations_;
    Log::Info("[Social] activateApp");
}

bool LocalSocialSdk::TriggerHideGame(bool isGameShown) {
    Log::Info(fmt::format("[Social] hide-game callback, game shown: {}", isGameShown));
    if (!onHide_) return false;
    // The copy keeps a posted call valid if Initialize later replaces onHide_.
    DeliverSdkCallback(delivery_, [callback = onHide_, isGameShown] { callback(isGameShown); });
    return true;
}

}  // namespace quillon::platform
