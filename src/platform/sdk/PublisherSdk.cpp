/*
 * Simulates an SDK start-up in which initialising ends in failure, in readiness or in a wait
 * counted by ticks, and stores the outcome before announcing it so that late listeners can be
 * answered from it.
 */
#include "platform/sdk/PublisherSdk.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon::platform {

void LocalPublisherSdk::Initialize() {
    if (initialized_) {
        Log::Info("[Publisher] already initialised");
        return;
    }
    initialized_ = true;
    elapsed_ = 0.0;
    Log::Info("[Publisher] init");
    if (failure_) {
        failed_ = *failure_;
        Log::Warning(fmt::format("[Publisher] init failed: {}", *failed_));
        failedListeners_.Invoke(*failed_);
        return;
    }
    if (readyDelay_ == 0.0) BecomeReady();
}

void LocalPublisherSdk::Tick(double unscaledDeltaSeconds) {
    if (!initialized_ || ready_ || failed_) return;
    if (!std::isfinite(readyDelay_) || readyDelay_ < 0.0) return;
    // A NaN, infinite or negative delta adds no time: with a delay of 1.0, ticks of 0.5, NaN and
    // 0.5 become ready on the third.
    if (std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0) elapsed_ += unscaledDeltaSeconds;
    if (elapsed_ >= readyDelay_) BecomeReady();
}

void LocalPublisherSdk::BecomeReady() {
    ready_ = true;
    Log::Info("[Publisher] ready");
    readyListeners_.Invoke();
}

DisposablePtr LocalPublisherSdk::AddOnReadyListener(ReadyCallback callback) {
    if (ready_) {
        if (callback) callback();
        // The callback has already run and was not listed, so disposing has nothing to undo.
        return MakeDisposable([] {});
    }
    return readyListeners_.Add(std::move(callback));
}

DisposablePtr LocalPublisherSdk::AddOnFailedListener(FailedCallback callback) {
    if (failed_) {
        if (callback) callback(*failed_);
        return MakeDisposable([] {});
    }
    return failedListeners_.Add(std::move(callback));
}

}  // namespace quillon::platform
