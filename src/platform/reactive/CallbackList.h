#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/log/Log.h"

namespace quillon::platform {

// A plain multicast callback list for application and SDK notifications.
// Add returns a handle whose disposal removes the callback; the handle stays safe to dispose
// after the list is gone. Invoke calls the callbacks present when it starts, in the order they
// were added; one removed meanwhile is skipped, one added meanwhile waits for the next Invoke.
// A callback that throws is logged at exception level and the others still run.
// Main thread only.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    DisposablePtr Add(Callback callback) {
        if (!callback) return MakeDisposable([] {});
        auto slot = std::make_shared<Slot>(Slot{std::move(callback), false});
        state_->Slots.push_back(slot);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Slot> weakSlot = slot;
        return MakeDisposable([weakState, weakSlot] {
            auto state = weakState.lock();
            auto slot = weakSlot.lock();
            if (!state || !slot) return;
            slot->Removed = true;
            std::erase(state->Slots, slot);
        });
    }

    void Invoke(Args... args) const {
        if (state_->Slots.empty()) return;
        auto snapshot = state_->Slots;
        for (auto& slot : snapshot) {
            if (slot->Removed) continue;
            try {
                slot->Fn(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string("A notification listener threw: ") + e.what());
            } catch (...) {
                Log::Exception("A notification listener threw an unknown exception");
            }
        }
    }

    std::size_t Count() const { return state_->Slots.size(); }
    bool Empty() const { return state_->Slots.empty(); }

    void Clear() {
        for (auto& slot : state_->Slots) slot->Removed = true;
        state_->Slots.clear();
    }

private:
    struct Slot {
        Callback Fn;
        bool Removed;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> Slots;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace quillon::platform
