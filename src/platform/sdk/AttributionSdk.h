#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/reactive/Disposable.h"
#include "platform/reactive/CallbackList.h"
#include "platform/sdk/SdkTypes.h"

namespace quillon::platform {

// How the attribution SDK is set up. The dev key is a secret: it comes from the environment or
// the runner's settings, never from the source, and is never logged.
struct AttributionSettings {
    std::string DevKey;
    std::string AppId;
    // QUILLON_ATTRIBUTION_DEV_KEY and QUILLON_ATTRIBUTION_APP_ID.
    static AttributionSettings FromEnvironment();
};

// The install-attribution service: events with a text map; conversion data about how the player
// came to install the game.
class IAttributionSdk {
public:
    using ConversionDataCallback = std::function<void(const SdkValueMap& data)>;

    virtual ~IAttributionSdk() = default;
    virtual void Initialize(const AttributionSettings& settings) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SendEvent(std::string_view eventName, const SdkTextMap& values) = 0;
    virtual DisposablePtr AddConversionDataListener(ConversionDataCallback callback) = 0;
    // The provider's name, as an acquisition-source report names it.
    virtual std::string_view ProviderName() const = 0;
};

// Stand-in: logs what it would send.
class LocalAttributionSdk final : public IAttributionSdk {
public:
    void Initialize(const AttributionSettings& settings) override;
    bool IsInitialized() const override { return initialized_; }
    void SendEvent(std::string_view eventName, const SdkTextMap& values) override;
    DisposablePtr AddConversionDataListener(ConversionDataCallback callback) override;
    std::string_view ProviderName() const override { return "Attribution"; }

    // Plays the SDK's conversion-data report to the listeners.
    void DeliverConversionData(const SdkValueMap& data);
    void SetDelivery(SdkDelivery delivery) { delivery_ = delivery; }
    int SentEventCount() const { return sent_; }

private:
    bool initialized_ = false;
    int sent_ = 0;
    SdkDelivery delivery_ = SdkDelivery::Synchronous;
    std::shared_ptr<CallbackList<const SdkValueMap&>> listeners_ = std::make_shared<CallbackList<const SdkValueMap&>>();
};

}  // namespace quillon::platform
