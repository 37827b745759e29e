/*
 * Builds push-style streams: an Observable<T> wraps a shared source, and operators such as Where
 * or Take wrap that stream in a new one. Subscribing makes a fresh sink per operator and
 * subscribes it upstream, so requests travel up the chain while values, errors and completion
 * travel down. Merge and CombineLatest instead share one state object among one observer per
 * source. Each sink or state ends once: it marks itself done, drops its subscriptions, then
 * reports the end downstream. A source may signal before its Subscribe call returns, so the done
 * flags are checked again afterwards. Flags and counters are unsynchronised, so signals of one
 * chain must not arrive concurrently.
 */
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reactive/Observer.h"
#include "platform/reactive/Unit.h"

namespace quillon::platform {

// Declared ahead because the sinks and states below name Observable<T> in their signatures; as
// templates, they need its members only when instantiated.
template <class T>
class Observable;
// Only declared here: code that calls ToReadOnlyReactiveProperty must also see the full
// definition, since the property is returned by value.
template <class T>
class ReadOnlyReactiveProperty;

// Anything that can be seen as a stream: Observable<T> itself, subjects, reactive properties,
// progress notifiers.
template <class S>
concept ObservableSource = requires(const S& source) {
    // The reference is stripped first because AsObservable may return a const reference, as
    // Observable itself does, and a reference type has no nested ValueType.
    typename std::remove_cvref_t<decltype(source.AsObservable())>::ValueType;
};

// The T of the stream that S exposes, used to check that the sources of a merge carry the same
// type.
template <ObservableSource S>
using ValueTypeOf = typename std::remove_cvref_t<decltype(std::declval<const S&>().AsObservable())>::ValueType;

namespace detail {

// Adapts plain callables to IObserver<T>. It ends itself at the first error or completion, so a
// source that keeps signalling after that is ignored.
template <class T, class F>
class AnonymousObserver final : public IObserver<T> {
public:
    AnonymousObserver(F onNext, std::function<void(std::exception_ptr)> onError, std::function<void()> onCompleted)
        : onNext_(std::move(onNext)), onError_(std::move(onError)), onCompleted_(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (stopped_) return;
        // The form that takes the value wins when F accepts both; the form without arguments is
        // used only when F cannot take a T.
        if constexpr (std::is_invocable_v<F&, const T&>) {
            onNext_(value);
        } else {
            onNext_();
        }
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        // Set before the handler runs, so a signal raised from inside the handler is already
        // ignored.
        stopped_ = true;
        if (onError_) {
            onError_(error);
        } else {
            LogUnhandledError(error);
        }
    }
    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        if (onCompleted_) onCompleted_();
    }

private:
    F onNext_;
    std::function<void(std::exception_ptr)> onError_;
    std::function<void()> onCompleted_;
    bool stopped_ = false;
};

// A stream defined by its subscribe function.
template <class T, class F>
class CreatedObservable final : public IObservable<T> {
public:
    explicit CreatedObservable(F subscribe) : subscribe_(std::move(subscribe)) {}
    DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        if (!observer) throw std::invalid_argument("Subscribe needs an observer");
        DisposablePtr result = subscribe_(std::move(observer));
        // Null is replaced by an empty handle because callers such as MultiSourceState::Keep call
        // Dispose on the result without a null check.
        return result ? result : Empty();
    }

private:
    F subscribe_;
};

// The link of an operator chain: receives from upstream, forwards downstream. Disposing it
// ends the upstream subscription and silences it at once; sending an error or completion
// downstream disposes it first.
template <class TIn, class TOut>
class SinkBase : public IObserver<TIn>, public IDisposable {
public:
    explicit SinkBase(ObserverPtr<TOut> downstream) : downstream_(std::move(downstream)) {}

    // The upstream may already have finished this sink while subscribing (a current value
    // delivered at once); then the fresh subscription is ended right away.
    void SetUpstream(DisposablePtr upstream) {
        // Example: Take(1) over Return(5) finishes inside the Subscribe call, before this runs.
        // Dispose had no upstream to release then, so the late handle has to be released here or
        // the subscription would outlive the sink.
        if (done_) {
            if (upstream) upstream->Dispose();
            return;
        }
        upstream_ = std::move(upstream);
    }

    void Dispose() override {
        if (done_) return;
        // Marked first, so a nested Dispose or a signal sent while the upstream is being released
        // returns at once.
        done_ = true;
        // Dropping the downstream here breaks the reference from this sink to the rest of the
        // chain; a forward that is still running holds its own copy.
        downstream_.reset();
        // Moved to a local before disposal, so the member is already empty if releasing the
        // upstream calls back into this sink.
        DisposablePtr upstream = std::move(upstream_);
        if (upstream) upstream->Dispose();
    }
    bool IsDisposed() const override { return done_; }

    void OnError(std::exception_ptr error) override { ForwardError(error); }
    void OnCompleted() override { ForwardCompleted(); }

protected:
    bool Done() const { return done_; }
    void ForwardNext(const TOut& value) {
        if (done_) return;
        // The observer may dispose this sink from within OnNext, which resets downstream_; the
        // local copy keeps the observer alive until the call returns.
        ObserverPtr<TOut> downstream = downstream_;
        downstream->OnNext(value);
    }
    void ForwardError(std::exception_ptr error) {
        if (done_) return;
        // Copied before Dispose, which clears the member. The order also means the upstream is
        // already released when the observer hears of the error, so an observer that subscribes
        // again from its handler does not overlap with the old subscription.
        ObserverPtr<TOut> downstream = downstream_;
        Dispose();
        downstream->OnError(error);
    }
    void ForwardCompleted() {
        if (done_) return;
        ObserverPtr<TOut> downstream = downstream_;
        // Same order as for an error: release first, then notify through the copy. Since done_ is
        // now set, a second completion or a late value stops at the check above.
        Dispose();
        downstream->OnCompleted();
    }

private:
    ObserverPtr<TOut> downstream_;
    DisposablePtr upstream_;
    bool done_ = false;
};

// Shared by the single-source operators: makes the sink from the downstream observer plus the
// operator's own arguments, connects it and returns the caller's handle.
template <class Sink, class TIn, class TOut, class... Args>
DisposablePtr RunSink(const Observable<TIn>& source, ObserverPtr<TOut> downstream, Args&&... args) {
    auto sink = std::make_shared<Sink>(std::move(downstream), std::forward<Args>(args)...);
    // The sink is created first because the source may deliver values, or even finish, during
    // Subscribe; SetUpstream then sorts out whether the returned handle is kept or disposed.
    sink->SetUpstream(source.Subscribe(ObserverPtr<TIn>(sink)));
    return WeakHandle(sink);
}

// Passes on the values its predicate accepts. The predicate is copied into each sink, so a
// predicate with state of its own starts afresh for each subscriber.
template <class T, class P>
class WhereSink final : public SinkBase<T, T> {
public:
    WhereSink(ObserverPtr<T> downstream, P predicate) : SinkBase<T, T>(std::move(downstream)), predicate_(predicate) {}
    void OnNext(const T& value) override {
        if (this->Done()) return;
        bool pass = false;
        // Only the predicate is guarded. Its exception ends the stream as an error, while an
        // exception thrown by a downstream observer is not caught here and propagates to the
        // source.
        try {
            pass = static_cast<bool>(predicate_(value));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        if (pass) this->ForwardNext(value);
    }

private:
    P predicate_;
};

// Passes on selector(value). A selector that throws ends the stream with that error, and the value
// that caused it produces no output.
template <class T, class U, class F>
class SelectSink final : public SinkBase<T, U> {
public:
    SelectSink(ObserverPtr<U> downstream, F selector) : SinkBase<T, U>(std::move(downstream)), selector_(selector) {}
    void OnNext(const T& value) override {
        if (this->Done()) return;
        // An optional, so that U needs no default constructor and the selector's result can leave
        // the try block before it is forwarded.
        std::optional<U> result;
        try {
            result.emplace(selector_(value));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        this->ForwardNext(*result);
    }

private:
    F selector_;
};

// Drops the first `count` values. With count 2, the input 7, 8, 9 gives 9. Errors and completion
// are not held back, so a shorter source simply completes without values.
template <class T>
class SkipSink final : public SinkBase<T, T> {
public:
    SkipSink(ObserverPtr<T> downstream, std::size_t count) : SinkBase<T, T>(std::move(downstream)), remaining_(count) {}
    void OnNext(const T& value) override {
        if (remaining_ > 0) {
            --remaining_;
            return;
        }
        this->ForwardNext(value);
    }

private:
    std::size_t remaining_;
};

// Take(n) and First(): `requireOne` turns a completion before any value into an error.
template <class T>
class TakeSink final : public SinkBase<T, T> {
public:
    TakeSink(ObserverPtr<T> downstream, std::size_t count, bool requireOne)
        : SinkBase<T, T>(std::move(downstream)), remaining_(count), requireOne_(requireOne) {}
    void OnNext(const T& value) override {
        // The zero check covers a value that the source sends while the last allowed one is still
        // being forwarded: the sink is not done yet at that moment, but nothing more may pass.
        if (this->Done() || remaining_ == 0) return;
        // Counted before forwarding, so values raised from inside the observer's OnNext use up the
        // same allowance. Take(2) still passes two values when the second arrives during the
        // first.
        --remaining_;
        taken_ = true;
        this->ForwardNext(value);
        // Completes right after the last value instead of waiting for the source, which also
        // releases the upstream. If a nested value has already completed the sink, this call does
        // nothing.
        if (remaining_ == 0) this->ForwardCompleted();
    }
    void OnCompleted() override {
        // A completion that follows the first value never gets an error: taken_ is set, and the
        // sink has already ended by itself.
        if (requireOne_ && !taken_) {
            this->ForwardError(std::make_exception_ptr(std::runtime_error("Sequence contains no elements.")));
            return;
        }
        this->ForwardCompleted();
    }

private:
    std::size_t remaining_;
    bool requireOne_;
    bool taken_ = false;
};

// Drops a value equal to the one before it, not to all earlier ones: 1, 1, 2, 1 gives 1, 2, 1. The
// first value passes because last_ is still empty.
template <class T>
class DistinctSink final : public SinkBase<T, T> {
public:
    explicit DistinctSink(ObserverPtr<T> downstream) : SinkBase<T, T>(std::move(downstream)) {}
    void OnNext(const T& value) override {
        if (this->Done()) return;
        if (last_ && DefaultEquality<T>{}(*last_, value)) return;
        // Stored before forwarding, so a value raised from inside the observer is compared with
        // this one rather than with its predecessor.
        last_ = value;
        this->ForwardNext(value);
    }

private:
    std::optional<T> last_;
};

// What the states listening to several sources share: the downstream observer, one subscription
// per source, and ending once, which drops every subscription before the end is passed on.
template <class Out>
class MultiSourceState : public IDisposable {
public:
    void Dispose() override {
        if (done_) return;
        done_ = true;
        downstream_.reset();
        // Emptied into a local before the loop, since disposing one subscription may call back
        // into this state. Slots of sources not yet subscribed are still null, hence the check in
        // the loop.
        auto subscriptions = std::move(subscriptions_);
        for (auto& subscription : subscriptions) {
            if (subscription) subscription->Dispose();
        }
    }
    bool IsDisposed() const override { return done_; }

protected:
    // One empty slot per source is made up front, so Keep can store by index even when earlier
    // sources have already signalled.
    MultiSourceState(ObserverPtr<Out> downstream, std::size_t sources)
        : downstream_(std::move(downstream)), subscriptions_(sources) {}

    // Keeps the subscription to source `index`, unless the state ended while subscribing.
    void Keep(std::size_t index, DisposablePtr subscription) {
        // The source may have ended the state from within its own Subscribe, after Dispose had
        // emptied the slots; keeping the handle now would leave it without anyone to release it.
        if (done_) {
            subscription->Dispose();
        } else {
            subscriptions_[index] = std::move(subscription);
        }
    }

    // Requires a state that has not ended, because Dispose resets downstream_ and the call would
    // go through a null pointer.
    void Emit(const Out& value) {
        ObserverPtr<Out> downstream = downstream_;  // an observer may end the state meanwhile
        downstream->OnNext(value);
    }

    // A null `error` means normal completion. The first caller decides how the stream ends; later
    // errors or completions from other sources are dropped.
    void Finish(std::exception_ptr error) {
        if (done_) return;
        ObserverPtr<Out> downstream = downstream_;
        Dispose();
        if (error) {
            downstream->OnError(error);
        } else {
            downstream->OnCompleted();
        }
    }

    bool done_ = false;

private:
    ObserverPtr<Out> downstream_;
    std::vector<DisposablePtr> subscriptions_;
};

// Merge: every value of every source; completes when all sources have completed.
template <class T>
class MergeState final : public MultiSourceState<T>, public std::enable_shared_from_this<MergeState<T>> {
public:
    // active_ starts at the full number of sources, not at those subscribed so far. With three
    // sources where the first two complete while being subscribed, it goes from 3 to 1, and the
    // third is still subscribed.
    MergeState(ObserverPtr<T> downstream, std::size_t sources)
        : MultiSourceState<T>(std::move(downstream), sources), active_(sources) {}

    void Start(const std::vector<Observable<T>>& sources) {
        if (sources.empty()) this->Finish(nullptr);
        // Subscribes in list order, so values delivered during subscription appear in that order.
        // The loop stops once the state has ended, for example by an error from an earlier source.
        // shared_from_this needs a state already owned by a shared pointer, so this cannot run
        // from the constructor.
        for (std::size_t i = 0; i < sources.size() && !this->done_; ++i)
            this->Keep(i, sources[i].Subscribe(std::make_shared<Inner>(this->shared_from_this())));
    }

private:
    struct Inner final : IObserver<T> {
        explicit Inner(std::shared_ptr<MergeState> state) : state(std::move(state)) {}
        void OnNext(const T& value) override {
            if (!state->done_) state->Emit(value);
        }
        void OnError(std::exception_ptr error) override { state->Finish(error); }
        void OnCompleted() override {
            // Relies on each source completing at most once; a second completion from one source
            // would count for another.
            if (!state->done_ && --state->active_ == 0) state->Finish(nullptr);
        }
        // A strong reference: whoever holds this observer keeps the shared state alive.
        std::shared_ptr<MergeState> state;
    };

    std::size_t active_;
};

// CombineLatest over a fixed set of typed sources: after every source has produced a value,
// each value of any source produces selector(latest of each). Completes when all sources have
// completed, or when one completes without ever producing a value.
template <class Selector, class... Ts>
class CombineLatestState final
    : public MultiSourceState<std::decay_t<std::invoke_result_t<Selector&, const Ts&...>>>,
      public std::enable_shared_from_this<CombineLatestState<Selector, Ts...>> {
public:
    using Out = std::decay_t<std::invoke_result_t<Selector&, const Ts&...>>;
    // The number of sources, and so the count that withValue_ and completed_ have to reach.
    static constexpr std::size_t COUNT = sizeof...(Ts);

    CombineLatestState(ObserverPtr<Out> downstream, Selector selector)
        : MultiSourceState<Out>(std::move(downstream), COUNT), selector_(std::move(selector)) {}

    template <class Sources>
    void Start(const Sources& sources) {
        // The comma fold subscribes from left to right, so sources with a current value deliver it
        // in argument order. Example: with current values 1 and 10, the first only fills its slot
        // and the second triggers a single selector(1, 10), not one output per source.
        [&]<std::size_t... Is>(std::index_sequence<Is...>) {
            (SubscribeOne<Is>(std::get<Is>(sources)), ...);
        }(std::index_sequence_for<Ts...>{});
    }

private:
    template <std::size_t I>
    using At = std::tuple_element_t<I, std::tuple<Ts...>>;

    template <std::size_t I>
    struct Inner final : IObserver<At<I>> {
        explicit Inner(std::shared_ptr<CombineLatestState> state) : state(std::move(state)) {}
        void OnNext(const At<I>& value) override { state->template Next<I>(value); }
        void OnError(std::exception_ptr error) override { state->Finish(error); }
        void OnCompleted() override { state->template Completed<I>(); }
        std::shared_ptr<CombineLatestState> state;
    };

    template <std::size_t I>
    void SubscribeOne(const Observable<At<I>>& source) {
        // Checked for each source because an earlier one may already have ended the state, for
        // instance by completing without a value.
        if (!this->done_) this->Keep(I, source.Subscribe(std::make_shared<Inner<I>>(this->shared_from_this())));
    }

    template <std::size_t I>
    void Next(const At<I>& value) {
        if (this->done_) return;
        auto& slot = std::get<I>(latest_);
        // Counts sources, not values: only the first value of a source finds its slot empty. With
        // two sources, 1 and 2 from the first leave the count at 1, and 10 from the second then
        // gives selector(2, 10).
        if (!slot) ++withValue_;
        slot = value;
        if (withValue_ < COUNT) return;
        std::optional<Out> result;
        try {
            // Each slot is known to be filled once withValue_ equals COUNT, which is what makes
            // dereferencing the optionals valid. Slots are not emptied again during the state's
            // life.
            result.emplace(std::apply([this](const auto&... latest) { return selector_(*latest...); }, latest_));
        } catch (...) {
            this->Finish(std::current_exception());
            return;
        }
        // Outside the try block, so an exception from the observer is not mistaken for a selector
        // error.
        this->Emit(*result);
    }

    template <std::size_t I>
    void Completed() {
        if (this->done_) return;
        ++completed_;
        // A source that ends with an empty slot means no combination can ever be formed, so
        // waiting for the others is pointless. A source that ends after producing keeps its last
        // value in use until all are complete.
        if (!std::get<I>(latest_) || completed_ == COUNT) this->Finish(nullptr);
    }

    Selector selector_;
    std::tuple<std::optional<Ts>...> latest_;
    std::size_t withValue_ = 0;
    std::size_t completed_ = 0;
};

// CombineLatest over a list of sources of one type: the latest values as a list, in source order.
template <class T>
class CombineLatestListState final : public MultiSourceState<std::vector<T>>,
                                     public std::enable_shared_from_this<CombineLatestListState<T>> {
public:
    // The slots are sized to the source count here, and latest_.size() then serves as the number
    // of sources in the checks below.
    CombineLatestListState(ObserverPtr<std::vector<T>> downstream, std::size_t sources)
        : MultiSourceState<std::vector<T>>(std::move(downstream), sources), latest_(sources) {}

    void Start(const std::vector<Observable<T>>& sources) {
        // With no sources there is no observer left to end the stream, so it has to complete here.
        if (sources.empty()) this->Finish(nullptr);
        for (std::size_t i = 0; i < sources.size() && !this->done_; ++i)
            this->Keep(i, sources[i].Subscribe(std::make_shared<Inner>(this->shared_from_this(), i)));
    }

private:
    struct Inner final : IObserver<T> {
        Inner(std::shared_ptr<CombineLatestListState> state, std::size_t index) : state(std::move(state)), index(index) {}
        void OnNext(const T& value) override { state->Next(index, value); }
        void OnError(std::exception_ptr error) override { state->Finish(error); }
        void OnCompleted() override { state->Completed(index); }
        std::shared_ptr<CombineLatestListState> state;
        // The position in the source list, which selects the slot and so keeps the output in
        // source order whichever source signals.
        std::size_t index;
    };

    void Next(std::size_t index, const T& value) {
        if (this->done_) return;
        if (!latest_[index]) ++withValue_;
        latest_[index] = value;
        if (withValue_ < latest_.size()) return;
        // Each emission builds a new list from copies of the slots. With latest values 1, 2, 3, a
        // 5 from the second source emits 1, 5, 3.
        std::vector<T> values;
        values.reserve(latest_.size());
        for (const auto& latest : latest_) values.push_back(*latest);
        this->Emit(values);
    }

    void Completed(std::size_t index) {
        if (this->done_) return;
        ++completed_;
        // Same ending rule as the typed version: stop early if this source never produced,
        // otherwise once the last source completes.
        if (!latest_[index] || completed_ == latest_.size()) this->Finish(nullptr);
    }

    std::vector<std::optional<T>> latest_;
    std::size_t withValue_ = 0;
    std::size_t completed_ = 0;
};

// Declared ahead because ObservableOps below calls it, while its body needs Observable to be
// complete.
template <class T>
Observable<T> MergeAll(std::vector<Observable<T>> sources);

template <class Selector, class... Ts>
auto CombineTyped(Selector selector, const Observable<Ts>&... sources);

}  // namespace detail

// The operators every stream offers, written once for Observable<T> and every subject-like type.
// `Derived` provides AsObservable().
template <class Derived, class T>
class ObservableOps {
public:
    // The other Subscribe overloads end up here, wrapping their callables in an AnonymousObserver
    // first.
    DisposablePtr Subscribe(ObserverPtr<T> observer) const { return Self().SubscribeObserver(std::move(observer)); }

    // onNext takes the value, or nothing (handy for Unit streams). An error without an onError
    // handler is logged at exception level.
    template <class OnNext>
        requires(std::is_invocable_v<OnNext&, const T&> || std::is_invocable_v<OnNext&>)
    DisposablePtr Subscribe(OnNext onNext, std::function<void(std::exception_ptr)> onError = {},
                            std::function<void()> onCompleted = {}) const {
        return Subscribe(std::make_shared<detail::AnonymousObserver<T, OnNext>>(std::move(onNext), std::move(onError),
                                                                                std::move(onCompleted)));
    }

    template <class OnNext>
        requires(std::is_invocable_v<OnNext&, const T&> || std::is_invocable_v<OnNext&>)
    DisposablePtr Subscribe(OnNext onNext, std::function<void()> onCompleted) const {
        // Passes an empty error handler, so an error on such a subscription goes to the log.
        return Subscribe(std::move(onNext), std::function<void(std::exception_ptr)>{}, std::move(onCompleted));
    }

    template <class P>
    Observable<T> Where(P predicate) const {
        // The lambda runs once per subscription and makes a new sink each time, so subscribers do
        // not share operator state. It captures the source stream by value, so the chain does not
        // refer back to the object on which the operator was called.
        return Observable<T>::Create([source = Self(), predicate](ObserverPtr<T> observer) {
            return detail::RunSink<detail::WhereSink<T, P>>(source, std::move(observer), predicate);
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<U> Select(F selector) const {
        return Observable<U>::Create([source = Self(), selector](ObserverPtr<U> observer) {
            return detail::RunSink<detail::SelectSink<T, U, F>>(source, std::move(observer), selector);
        });
    }

    Observable<T> Skip(std::size_t count) const {
        return Observable<T>::Create([source = Self(), count](ObserverPtr<T> observer) {
            return detail::RunSink<detail::SkipSink<T>>(source, std::move(observer), count);
        });
    }

    Observable<T> Take(std::size_t count) const {
        // Handled apart because TakeSink completes only after delivering a value; with a count of
        // 0 it would swallow values until the source itself ended. The source is not subscribed at
        // all here.
        if (count == 0) return Observable<T>::Empty();
        return Observable<T>::Create([source = Self(), count](ObserverPtr<T> observer) {
            return detail::RunSink<detail::TakeSink<T>>(source, std::move(observer), count, false);
        });
    }

    // The first value, then completion; a source that completes empty gives an error.
    Observable<T> First() const {
        return Observable<T>::Create([source = Self()](ObserverPtr<T> observer) {
            // Unlike Take(1), the last argument demands a value, so First over an empty stream
            // ends in an error rather than a plain completion.
            return detail::RunSink<detail::TakeSink<T>>(source, std::move(observer), std::size_t{1}, true);
        });
    }

    template <class P>
    Observable<T> First(P predicate) const {
        // Filtering comes first, so a source that completes without a matching value gives the
        // no-elements error even if it did produce others.
        return Where(std::move(predicate)).First();
    }

    Observable<T> DistinctUntilChanged() const {
        return Observable<T>::Create([source = Self()](ObserverPtr<T> observer) {
            return detail::RunSink<detail::DistinctSink<T>>(source, std::move(observer));
        });
    }

    auto AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

    template <ObservableSource... More>
        requires(std::same_as<ValueTypeOf<More>, T> && ...)
    Observable<T> Merge(const More&... others) const {
        // This stream takes index 0 and is subscribed before the others.
        return detail::MergeAll<T>({Self(), Observable<T>(others.AsObservable())...});
    }

    template <ObservableSource Other, class Selector>
    auto CombineLatest(const Other& other, Selector selector) const {
        return detail::CombineTyped(std::move(selector), Self(), other.AsObservable());
    }

    // A property that follows this stream from now on (subscribed at once), notifying on
    // changes only. Without an initial value it holds none until the stream produces one.
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty() const { return ReadOnlyReactiveProperty<T>(Self()); }
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty(T initial) const {
        return ReadOnlyReactiveProperty<T>(Self(), std::move(initial));
    }

private:
    // Goes through AsObservable so that Observable, subjects and properties share these operators.
    // The cast is valid only when Derived is the class that inherits from this base.
    Observable<T> Self() const { return static_cast<const Derived&>(*this).AsObservable(); }
};

// A stream of T by value: cheap to copy (one shared pointer), compared by identity.
// A default-constructed stream never signals.
template <class T>
class Observable : public ObservableOps<Observable<T>, T> {
public:
    using ValueType = T;

    Observable() = default;
    // A null source is accepted and acts like Never.
    explicit Observable(std::shared_ptr<IObservable<T>> source) : source_(std::move(source)) {}

    // Subjects, properties and other streams of T convert implicitly.
    template <ObservableSource S>
        requires(!std::same_as<std::remove_cvref_t<S>, Observable> && std::same_as<ValueTypeOf<S>, T>)
    Observable(const S& source) : Observable(source.AsObservable()) {}  // NOLINT(implicit)

    // `subscribe(observer)` returns the subscription's handle (null counts as nothing to release).
    template <class F>
    static Observable Create(F subscribe) {
        // Hides the type of F behind IObservable<T>, so streams made in different ways share one
        // type. Copies of the result share the same subscribe function.
        return Observable(std::make_shared<detail::CreatedObservable<T, F>>(std::move(subscribe)));
    }
    static Observable Never() { return Observable(); }
    static Observable Empty() {
        return Create([](ObserverPtr<T> observer) {
            // Signals from within Subscribe, before the caller has a handle; sinks and states are
            // written to cope with that.
            observer->OnCompleted();
            return detail::Empty();
        });
    }
    static Observable Return(T value) {
        return Create([value](ObserverPtr<T> observer) {
            observer->OnNext(value);
            // Sent even if the observer ended itself on the value, as Take(1) does; its done flag
            // makes this second completion harmless.
            observer->OnCompleted();
            return detail::Empty();
        });
    }
    static Observable Throw(std::exception_ptr error) {
        return Create([error](ObserverPtr<T> observer) {
            observer->OnError(error);
            return detail::Empty();
        });
    }

    const Observable& AsObservable() const { return *this; }
    DisposablePtr SubscribeObserver(ObserverPtr<T> observer) const {
        // Checked before the source, so a null observer is refused even on a stream that would
        // never signal.
        if (!observer) throw std::invalid_argument("Subscribe needs an observer");
        // A stream without a source drops the observer at once and returns a handle with nothing
        // to release.
        if (!source_) return detail::Empty();
        return source_->Subscribe(std::move(observer));
    }
    // Null for a default-constructed stream or one made by Never.
    const std::shared_ptr<IObservable<T>>& Source() const { return source_; }

    // Compares the source pointers: copies are equal, and so are any two streams without a source,
    // but two separate Where calls on one stream are not.
    friend bool operator==(const Observable& a, const Observable& b) { return a.source_ == b.source_; }

private:
    std::shared_ptr<IObservable<T>> source_;
};

namespace detail {

template <class T>
Observable<T> MergeAll(std::vector<Observable<T>> sources) {
    // The list is kept in the stream and read again for each subscriber, who gets a MergeState and
    // source subscriptions of their own.
    return Observable<T>::Create([sources = std::move(sources)](ObserverPtr<T> observer) {
        auto state = std::make_shared<MergeState<T>>(std::move(observer), sources.size());
        state->Start(sources);
        return WeakHandle(state);
    });
}

template <class Selector, class... Ts>
auto CombineTyped(Selector selector, const Observable<Ts>&... sources) {
    using State = CombineLatestState<Selector, Ts...>;
    using Out = typename State::Out;
    // The sources are stored as a tuple of streams, copied as shared pointers. The selector is
    // copied into a new state for each subscriber, so any state it carries is not shared between
    // subscriptions.
    return Observable<Out>::Create(
        [selector = std::move(selector), sources = std::make_tuple(sources...)](ObserverPtr<Out> observer) {
            auto state = std::make_shared<State>(std::move(observer), selector);
            state->Start(sources);
            return WeakHandle(state);
        });
}

}  // namespace detail

// Every value of every source, in the order they happen.
template <ObservableSource First, ObservableSource... More>
    requires(std::same_as<ValueTypeOf<More>, ValueTypeOf<First>> && ...)
Observable<ValueTypeOf<First>> Merge(const First& first, const More&... more) {
    using T = ValueTypeOf<First>;
    return detail::MergeAll<T>({Observable<T>(first.AsObservable()), Observable<T>(more.AsObservable())...});
}

template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    // An empty list gives a stream that completes as soon as it is subscribed.
    return detail::MergeAll<T>(std::move(sources));
}

// selector(latest a, latest b, ...) each time any source produces, once all have produced.
template <ObservableSource A, ObservableSource B, class Selector>
    requires(!ObservableSource<Selector>)
auto CombineLatest(const A& a, const B& b, Selector selector) {
    // Wrapped explicitly because CombineTyped deduces its value types from arguments of the form
    // Observable<Ts>.
    return detail::CombineTyped(std::move(selector), Observable<ValueTypeOf<A>>(a.AsObservable()),
                                Observable<ValueTypeOf<B>>(b.AsObservable()));
}

template <ObservableSource A, ObservableSource B, ObservableSource C, class Selector>
    requires(!ObservableSource<Selector>)
auto CombineLatest(const A& a, const B& b, const C& c, Selector selector) {
    return detail::CombineTyped(std::move(selector), Observable<ValueTypeOf<A>>(a.AsObservable()),
                                Observable<ValueTypeOf<B>>(b.AsObservable()),
                                Observable<ValueTypeOf<C>>(c.AsObservable()));
}

template <ObservableSource A, ObservableSource B, ObservableSource C, ObservableSource D, class Selector>
    requires(!ObservableSource<Selector>)
auto CombineLatest(const A& a, const B& b, const C& c, const D& d, Selector selector) {
    return detail::CombineTyped(std::move(selector), Observable<ValueTypeOf<A>>(a.AsObservable()),
                                Observable<ValueTypeOf<B>>(b.AsObservable()),
                                Observable<ValueTypeOf<C>>(c.AsObservable()),
                                Observable<ValueTypeOf<D>>(d.AsObservable()));
}

// The latest values of all sources as a list in source order. An empty list completes at once.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>::Create([sources = std::move(sources)](ObserverPtr<std::vector<T>> observer) {
        // The state is made per subscription and Start runs only once a shared pointer owns it, as
        // its inner observers take shared references to it.
        auto state = std::make_shared<detail::CombineLatestListState<T>>(std::move(observer), sources.size());
        state->Start(sources);
        return WeakHandle(state);
    });
}

}  // namespace quillon::platform
