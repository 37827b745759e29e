#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Reactive.h"

namespace quillon {

// A stream over a changing set of source streams. The selector turns the current list of
// sources into one combined stream; every added or removed source rebuilds it. Subscribers see
// the latest value at once (the default before anything was combined), then every later one.
//
// The end of a combined stream does not end the group: a selector that completes (a combination
// over no sources, say) leaves the last value in place, and the next rebuild follows the new
// combination. Errors pass on to the subscribers.
template <class T>
class GroupSubject : public platform::ObservableOps<GroupSubject<T>, T> {
public:
    using ValueType = T;
    using Selector = std::function<platform::Observable<T>(const std::vector<platform::Observable<T>>&)>;

    GroupSubject(Selector selector, T defaultVal) : state_(std::make_shared<State>(std::move(selector), std::move(defaultVal))) {}
    GroupSubject(const GroupSubject&) = delete;
    GroupSubject& operator=(const GroupSubject&) = delete;

    // Adds the source and rebuilds; the handle's first disposal removes it (its first occurrence)
    // and rebuilds again, later disposals do nothing.
    platform::DisposablePtr AddSource(platform::Observable<T> source) {
        state_->_observables.push_back(source);
        state_->Rebuild();
        std::weak_ptr<State> weak = state_;
        return platform::MakeDisposable([weak, source = std::move(source)] {
            auto state = weak.lock();
            if (!state) return;
            auto& list = state->_observables;
            auto found = std::find(list.begin(), list.end(), source);
            if (found == list.end()) return;
            list.erase(found);
            state->Rebuild();
        });
    }

    const T& Value() const { return state_->_subject.Value(); }
    std::size_t SourceCount() const { return state_->_observables.size(); }

    platform::Observable<T> AsObservable() const { return state_->_subject.AsObservable(); }
    platform::DisposablePtr SubscribeObserver(platform::ObserverPtr<T> observer) const {
        return AsObservable().SubscribeObserver(std::move(observer));
    }
    operator platform::Observable<T>() const { return AsObservable(); }  // NOLINT(implicit)

private:
    struct State;

    // Passes the current combination's values and errors to the subject; completions and
    // anything from a combination that was replaced are dropped.
    class Forwarder final : public platform::IObserver<T> {
    public:
        Forwarder(std::weak_ptr<State> state, std::uint64_t generation) : state_(std::move(state)), generation_(generation) {}
        void OnNext(const T& value) override {
            if (auto state = Current()) state->_subject.OnNext(value);
        }
        void OnError(std::exception_ptr error) override {
            if (auto state = Current()) state->_subject.OnError(error);
        }
        void OnCompleted() override {}

    private:
        std::shared_ptr<State> Current() const {
            auto state = state_.lock();
            return state && state->generation == generation_ ? state : nullptr;
        }
        std::weak_ptr<State> state_;
        std::uint64_t generation_;
    };

    struct State : std::enable_shared_from_this<State> {
        State(Selector selector, T defaultVal) : _selector(std::move(selector)), _subject(std::move(defaultVal)) {}
        ~State() {
            if (_combine) _combine->Dispose();
        }

        void Rebuild() {
            const std::uint64_t mine = ++generation;
            if (auto old = std::exchange(_combine, nullptr)) old->Dispose();
            const std::vector<platform::Observable<T>> sources = _observables;
            platform::Observable<T> combined = _selector ? _selector(sources) : platform::Observable<T>();
            auto subscription = combined.Subscribe(
                platform::ObserverPtr<T>(std::make_shared<Forwarder>(this->weak_from_this(), mine)));
            // A subscriber that changed the sources while the combination started has rebuilt
            // already; that newer combination is the one to keep.
            if (generation != mine) {
                subscription->Dispose();
                return;
            }
            _combine = std::move(subscription);
        }

        std::vector<platform::Observable<T>> _observables;
        Selector _selector;
        platform::BehaviorSubject<T> _subject;
        platform::DisposablePtr _combine;
        std::uint64_t generation = 0;
    };

    std::shared_ptr<State> state_;
};

}  // namespace quillon
