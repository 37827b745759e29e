#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <vector>

namespace quillon::platform {

// Hands callbacks from any thread to the main thread. Outside SDKs report some results on their
// own worker threads; the receiver posts the work here and the engine drains the queue once per
// frame, so game state is only ever touched on the main thread.
class MainThreadDispatcher {
public:
    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // The queue the engine drains each frame.
    static MainThreadDispatcher& Main();

    // Any thread. Empty callbacks are ignored.
    void Post(std::function<void()> callback);

    // Main thread. Runs, in posting order, every callback posted before this call; callbacks
    // posted while draining wait for the next drain. A callback that throws is logged at
    // exception level and the rest still run. A drain from inside a callback does nothing.
    // Returns the number of callbacks run.
    std::size_t Drain();

    // Any thread.
    std::size_t Pending() const;

    // Wraps a callback so that calling the result from any thread posts the call (with copies of
    // its arguments) to this queue.
    template <class... Args>
    std::function<void(Args...)> Marshal(std::function<void(Args...)> callback) {
        return [this, callback = std::move(callback)](Args... args) {
            Post([callback, tuple = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
                std::apply(callback, tuple);
            });
        };
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    bool draining_ = false;
};

}  // namespace quillon::platform
