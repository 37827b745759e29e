#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reactive/Observable.h"
#include "platform/reactive/Unit.h"

namespace quillon::platform {

// Names one listener of an event, for removing it. 0 is no listener.
using ListenerId = std::uint64_t;

namespace detail {

// The listeners of one event as an immutable list that is replaced on every change. An Invoke
// holds the list it started with, so listeners may add or remove listeners, or destroy the
// event's owner, and the invocation still runs over exactly the listeners it began with; the
// invocation itself allocates nothing.
template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    struct Entry {
        ListenerId id;
        Listener listener;
        bool authored;
        std::string name;
    };
    using Snapshot = std::shared_ptr<const std::vector<Entry>>;

    // Authored listeners stay ahead of run-time ones, each group in the order added.
    ListenerId Add(Listener listener, bool authored, std::string name = {}) {
        if (!listener) return 0;
        const ListenerId id = nextId_++;
        auto next = Copy();
        Entry entry{id, std::move(listener), authored, std::move(name)};
        if (authored) {
            next->insert(next->begin() + static_cast<std::ptrdiff_t>(authoredCount_), std::move(entry));
            ++authoredCount_;
        } else {
            next->push_back(std::move(entry));
        }
        list_ = std::move(next);
        return id;
    }

    template <class Pred>
    std::size_t RemoveIf(Pred pred) {
        if (!list_) return 0;
        auto next = Copy();
        const std::size_t removed = std::erase_if(*next, pred);
        if (removed == 0) return 0;
        authoredCount_ = 0;
        for (const auto& entry : *next) authoredCount_ += entry.authored ? 1 : 0;
        // The old list dies after the member is replaced: a listener's captures may call back in.
        Snapshot old = std::exchange(list_, next->empty() ? nullptr : Snapshot(std::move(next)));
        return removed;
    }

    Snapshot Get() const { return list_; }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    std::size_t AuthoredCount() const { return authoredCount_; }

private:
    std::shared_ptr<std::vector<Entry>> Copy() const {
        return list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
    }

    Snapshot list_;
    ListenerId nextId_ = 1;
    std::size_t authoredCount_ = 0;
};

// What an event's stream carries: nothing (Unit), its one argument, or all arguments as a tuple.
template <class... Args>
struct EventValue {
    using Type = std::tuple<std::decay_t<Args>...>;
    static Type Make(const std::decay_t<Args>&... args) { return Type(args...); }
};
template <>
struct EventValue<> {
    using Type = Unit;
    static Type Make() { return Unit{}; }
};
template <class A>
struct EventValue<A> {
    using Type = std::decay_t<A>;
    static Type Make(const std::decay_t<A>& arg) { return arg; }
};

// A stream of an event's invocations; each subscription is a run-time listener.
template <class... Args>
Observable<typename EventValue<Args...>::Type> EventStream(const std::shared_ptr<ListenerList<Args...>>& list) {
    using V = typename EventValue<Args...>::Type;
    std::weak_ptr<ListenerList<Args...>> weak = list;
    return Observable<V>::Create([weak](ObserverPtr<V> observer) -> DisposablePtr {
        auto target = weak.lock();
        if (!target) return nullptr;
        const ListenerId id = target->Add(
            [observer](Args... args) { observer->OnNext(EventValue<Args...>::Make(args...)); }, false);
        return MakeDisposable([weak, id] {
            if (auto alive = weak.lock()) alive->RemoveIf([id](const auto& entry) { return entry.id == id; });
        });
    });
}

template <class... Args>
DisposablePtr ListenerHandle(const std::shared_ptr<ListenerList<Args...>>& list, ListenerId id) {
    if (id == 0) return Empty();
    std::weak_ptr<ListenerList<Args...>> weak = list;
    return MakeDisposable([weak, id] {
        if (auto alive = weak.lock()) alive->RemoveIf([id](const auto& entry) { return entry.id == id; });
    });
}

}  // namespace detail
}  // namespace quillon::platform
