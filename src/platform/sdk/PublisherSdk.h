#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/reactive/Disposable.h"
#include "platform/reactive/CallbackList.h"

namespace quillon::platform {

// The publisher's SDK: told to initialise, it reports ready once. The engine ticks it every frame
// with unscaled seconds, so nothing here needs a thread.
class IPublisherSdk {
public:
    using ReadyCallback = std::function<void()>;
    using FailedCallback = std::function<void(const std::string& reason)>;

    virtual ~IPublisherSdk() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady() const = 0;
    // A listener added after the ready report is called at once.
    virtual DisposablePtr AddOnReadyListener(ReadyCallback callback) = 0;
    // Initialisation failed; the SDK will not become ready. A late listener is called at once.
    virtual DisposablePtr AddOnFailedListener(FailedCallback callback) = 0;
    virtual void Tick(double unscaledDeltaSeconds) = 0;
};

// Stand-in: ready inside Initialize by default, or after a delay of real seconds counted by Tick.
class LocalPublisherSdk final : public IPublisherSdk {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady() const override { return ready_; }
    DisposablePtr AddOnReadyListener(ReadyCallback callback) override;
    DisposablePtr AddOnFailedListener(FailedCallback callback) override;
    void Tick(double unscaledDeltaSeconds) override;

    // Seconds between Initialize and the ready report; 0 (the default) reports inside Initialize.
    // Negative, infinite or NaN: never ready.
    void SetReadyDelay(double seconds) { readyDelay_ = seconds; }
    // Initialize reports this failure instead of becoming ready.
    void SetFailure(std::optional<std::string> reason) { failure_ = std::move(reason); }

private:
    void BecomeReady();

    bool initialized_ = false;
    bool ready_ = false;
    std::optional<std::string> failed_;
    double readyDelay_ = 0.0;
    double elapsed_ = 0.0;
    std::optional<std::string> failure_;
    CallbackList<> readyListeners_;
    CallbackList<const std::string&> failedListeners_;
};

}  // namespace quillon::platform
