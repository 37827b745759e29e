#pragma once

#include <functional>

#include "platform/sdk/SdkTypes.h"

namespace quillon::platform {

// The social network's SDK: initialise, report that the app was activated, and a callback when
// its own screens hide or show the game.
class ISocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideGameCallback = std::function<void(bool isGameShown)>;

    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // onInit runs when initialisation has ended, successful or not (check IsInitialized).
    virtual void Initialize(InitCallback onInit, HideGameCallback onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

// Stand-in: logs what it would do.
class LocalSocialSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(InitCallback onInit, HideGameCallback onHideUnity) override;
    void ActivateApp() override;

    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    void SetDelivery(SdkDelivery delivery) { delivery_ = delivery; }
    // Fires the hide-game callback, as the SDK does when its screens cover or uncover the game.
    // Returns false when no callback was given.
    bool TriggerHideGame(bool isGameShown);
    int ActivationCount() const { return activations_; }

private:
    bool initialized_ = false;
    bool initSucceeds_ = true;
    SdkDelivery delivery_ = SdkDelivery::Synchronous;
    HideGameCallback onHide_;
    int activations_ = 0;
};

}  // namespace quillon::platform
