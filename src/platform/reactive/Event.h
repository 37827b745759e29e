#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/reactive/ListenerList.h"

namespace quillon::platform {

// A plain multicast event of code (no authored listeners): Add returns an id that Remove takes.
// Invoke runs over the listeners present when it began, in the order added; an exception from a
// listener propagates to the caller of Invoke, as with any other call (`CallbackList` is the
// same list for notifications whose listeners must not stop the caller).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId Add(Listener listener) { return List().Add(std::move(listener), false); }
    bool Remove(ListenerId id) {
        if (!list_ || id == 0) return false;
        return list_->RemoveIf([id](const auto& entry) { return entry.id == id; }) > 0;
    }
    void Clear() {
        if (list_) list_->RemoveIf([](const auto&) { return true; });
    }
    bool HasListeners() const { return list_ && list_->Count() > 0; }
    std::size_t Count() const { return list_ ? list_->Count() : 0; }

    void Invoke(Args... args) {
        if (!list_) return;
        const auto snapshot = list_->Get();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.listener(args...);
    }

    // As Invoke, but a listener that throws does not stop the others: the exception goes to
    // `onError` and the next listener runs.
    void InvokeEach(const std::function<void(std::exception_ptr)>& onError, Args... args) {
        if (!list_) return;
        const auto snapshot = list_->Get();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            try {
                entry.listener(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

    // A listener whose handle removes it (for binding it to a component's lifetime).
    DisposablePtr Subscribe(Listener listener) {
        const ListenerId id = Add(std::move(listener));
        return detail::ListenerHandle(list_, id);
    }

    auto AsObservable() { return detail::EventStream(EnsureList()); }

private:
    const std::shared_ptr<detail::ListenerList<Args...>>& EnsureList() {
        if (!list_) list_ = std::make_shared<detail::ListenerList<Args...>>();
        return list_;
    }
    detail::ListenerList<Args...>& List() { return *EnsureList(); }

    std::shared_ptr<detail::ListenerList<Args...>> list_;
};

}  // namespace quillon::platform
