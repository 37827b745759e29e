#pragma once

#include <functional>
#include <memory>

#include "platform/reactive/Reactive.h"
#include "shared/Lock.h"

namespace quillon {

class IReadonlyBinarySemaphore {
public:
    virtual ~IReadonlyBinarySemaphore() = default;
    // True while any handle is held. Notifies only on a change; a new subscriber gets the current
    // value at once.
    virtual const platform::IReadOnlyReactiveProperty<bool>& Locked() const = 0;
};

class IBinarySemaphore : public IReadonlyBinarySemaphore {
public:
    // Raises the count; the handle lowers it again, exactly once.
    virtual Lock Take() = 0;
};

// A counting lock whose locked state is a reactive flag. onLock runs when it turns locked,
// onUnlock when it turns unlocked (also once at construction, as the flag starts false). All of
// it runs inside the call that changed the count. Handles that outlive the semaphore release
// nothing.
class BinarySemaphore : public IBinarySemaphore {
public:
    explicit BinarySemaphore(std::function<void()> onLock = {}, std::function<void()> onUnlock = {});
    BinarySemaphore(const BinarySemaphore&) = delete;
    BinarySemaphore& operator=(const BinarySemaphore&) = delete;
    ~BinarySemaphore() override;

    Lock Take() override;
    const platform::IReadOnlyReactiveProperty<bool>& Locked() const override;
    explicit operator bool() const { return Locked().Value(); }

    // The number of handles taken and not yet released.
    int Count() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quillon
