#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/reactive/ListenerList.h"
#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {

// An event that scene content binds to public methods, with 0 to 4 arguments.
//
// Two kinds of listener: authored ones, added by the content loader from the scene or template
// (AddAuthoredListener), and run-time ones added by code (AddListener). RemoveAllListeners and
// RemoveListener touch only run-time listeners; authored ones stay for the event's lifetime.
// Invoke calls the authored listeners, then the run-time ones, each in the order added, over the
// list as it was when Invoke began: listeners added meanwhile run from the next Invoke, removed
// ones still run this time. A listener that throws is logged at exception level and the next one
// still runs.
template <class... Args>
class AuthoredEvent {
    static_assert(sizeof...(Args) <= 4, "authored events take at most four arguments");

public:
    using Listener = std::function<void(Args...)>;

    AuthoredEvent() = default;
    AuthoredEvent(const AuthoredEvent&) = delete;
    AuthoredEvent& operator=(const AuthoredEvent&) = delete;
    AuthoredEvent(AuthoredEvent&&) noexcept = default;
    AuthoredEvent& operator=(AuthoredEvent&&) noexcept = default;

    ListenerId AddListener(Listener listener) { return List().Add(std::move(listener), false); }

    // Removes a run-time listener; false when there is none with that id.
    bool RemoveListener(ListenerId id) {
        if (!list_ || id == 0) return false;
        return list_->RemoveIf([id](const auto& entry) { return !entry.authored && entry.id == id; }) > 0;
    }

    void RemoveAllListeners() {
        if (list_) list_->RemoveIf([](const auto& entry) { return !entry.authored; });
    }

    // For the content loader: `target` names the bound method (for messages and tools).
    ListenerId AddAuthoredListener(Listener listener, std::string target = {}) {
        return List().Add(std::move(listener), true, std::move(target));
    }

    int GetPersistentEventCount() const { return list_ ? static_cast<int>(list_->AuthoredCount()) : 0; }
    // The target text of authored listener `index`; empty when out of range.
    std::string GetPersistentTarget(int index) const {
        if (!list_ || index < 0 || static_cast<std::size_t>(index) >= list_->AuthoredCount()) return {};
        return (*list_->Get())[static_cast<std::size_t>(index)].name;
    }
    // All listeners, authored and run-time.
    std::size_t ListenerCount() const { return list_ ? list_->Count() : 0; }

    void Invoke(Args... args) {
        if (!list_) return;
        const auto snapshot = list_->Get();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            RunGuarded([&entry] { return Describe(entry); }, [&] { entry.listener(args...); });
        }
    }

    // A run-time listener whose handle removes it (for binding it to a component's lifetime).
    DisposablePtr Subscribe(Listener listener) {
        const ListenerId id = AddListener(std::move(listener));
        return detail::ListenerHandle(list_, id);
    }

    // The invocations as a stream; each subscription is a run-time listener.
    auto AsObservable() { return detail::EventStream(EnsureList()); }

private:
    static std::string Describe(const typename detail::ListenerList<Args...>::Entry& entry) {
        if (entry.authored && !entry.name.empty()) return "Exception in event listener " + entry.name;
        return "Exception in event listener";
    }
    const std::shared_ptr<detail::ListenerList<Args...>>& EnsureList() {
        if (!list_) list_ = std::make_shared<detail::ListenerList<Args...>>();
        return list_;
    }
    detail::ListenerList<Args...>& List() { return *EnsureList(); }

    // Made on first use: most events of a scene never get a listener.
    std::shared_ptr<detail::ListenerList<Args...>> list_;
};

}  // namespace quillon::platform
