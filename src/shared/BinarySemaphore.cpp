/*
 * Turns a count of held handles into a locked flag and runs a callback when that flag flips. Take
 * and the handle's release only change the count; the flag derived from it drives the subscription
 * made in the constructor.
 */
#include "shared/BinarySemaphore.h"

#include <utility>

namespace quillon {

using platform::DisposablePtr;
using platform::ReactiveProperty;
using platform::ReadOnlyReactiveProperty;

// Declaration order matters: locked is built from _locks, so _locks must be initialized first.
struct BinarySemaphore::State {
    State(std::function<void()> lockAction, std::function<void()> unlockAction)
        : onLock(std::move(lockAction)),
          onUnlock(std::move(unlockAction)),
          _locks(0),
          locked(_locks.AsObservable().Select([](int count) { return count != 0; }), false) {}

    std::function<void()> onLock;
    std::function<void()> onUnlock;
    ReactiveProperty<int> _locks;
    ReadOnlyReactiveProperty<bool> locked;
    DisposablePtr subscription;
};

BinarySemaphore::BinarySemaphore(std::function<void()> onLock, std::function<void()> onUnlock)
    : state_(std::make_shared<State>(std::move(onLock), std::move(onUnlock))) {
    // A raw pointer, because a shared one would form a cycle through the subscription and keep the
    // state alive forever.
    State* state = state_.get();
    // The flag hands over its current value (false) at once: onUnlock runs during construction.
    state_->subscription = state_->locked.Subscribe([state](bool isLocked) {
        const auto& action = isLocked ? state->onLock : state->onUnlock;
        if (action) action();
    });
}

BinarySemaphore::~BinarySemaphore() {
    if (state_ && state_->subscription) state_->subscription->Dispose();
}

Lock BinarySemaphore::Take() {
    state_->_locks.SetValue(state_->_locks.Value() + 1);
    std::weak_ptr<State> weak = state_;
    // Two Take calls move the count 0, 1, 2 and run onLock once; onUnlock waits until both handles
    // are released.
    return Lock([weak] {
        if (auto state = weak.lock()) state->_locks.SetValue(state->_locks.Value() - 1);
    });
}

const platform::IReadOnlyReactiveProperty<bool>& BinarySemaphore::Locked() const { return state_->locked; }

int BinarySemaphore::Count() const { return state_->_locks.Value(); }

}  // namespace quillon
