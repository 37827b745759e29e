/*
 * Keeps two vectors so that posting threads wait only for a short lock: new callbacks collect in
 * one while the main thread runs the batch swapped into the other.
 */
#include "platform/sdk/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {

MainThreadDispatcher& MainThreadDispatcher::Main() {
    static MainThreadDispatcher instance;
    return instance;
}

void MainThreadDispatcher::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

std::size_t MainThreadDispatcher::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (draining_ || queue_.empty()) return 0;
        // Outlasts this lock, so a drain called from a callback returns 0 instead of swapping
        // running_ while the loop below walks it.
        draining_ = true;
        running_.swap(queue_);
    }
    std::size_t ran = 0;
    for (auto& callback : running_) {
        RunGuarded("A main-thread callback threw", callback);
        ++ran;
    }
    running_.clear();  // keeps its capacity for the next frame
    std::lock_guard lock(mutex_);
    draining_ = false;
    return ran;
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace quillon::platform
