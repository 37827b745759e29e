#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "platform/log/RunGuarded.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ListenerList.h"

namespace quillon::platform {

// A multicast notification (application and SDK notifications) on the same listener list as
// `Event`, for callers that must not be stopped by a listener: Add returns a handle whose
// disposal removes the callback (safe after the list is gone). Invoke calls the callbacks
// present when it starts, in the order they were added; one removed meanwhile is skipped, one
// added meanwhile waits for the next Invoke. A callback that throws is logged at exception level
// ("A notification listener threw: <message>") and the others still run. Main thread only.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    DisposablePtr Add(Callback callback) {
        if (!callback) return MakeDisposable([] {});
        return detail::ListenerHandle(list_, list_->Add(std::move(callback), false));
    }

    void Invoke(Args... args) const {
        const auto snapshot = list_->Get();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            if (!StillListed(snapshot, entry.id)) continue;
            RunGuarded("A notification listener threw", [&] { entry.listener(args...); });
        }
    }

    std::size_t Count() const { return list_->Count(); }
    bool Empty() const { return list_->Count() == 0; }
    void Clear() {
        list_->RemoveIf([](const auto&) { return true; });
    }

private:
    using List = detail::ListenerList<Args...>;

    // Whether a listener of the invocation's snapshot is still on the list: when the list is
    // unchanged since the snapshot, all are.
    bool StillListed(const typename List::Snapshot& snapshot, ListenerId id) const {
        const auto current = list_->Get();
        if (current == snapshot) return true;
        if (!current) return false;
        for (const auto& entry : *current) {
            if (entry.id == id) return true;
        }
        return false;
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace quillon::platform
