#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "platform/reactive/Reactive.h"

namespace quillon {

// Helpers over reactive streams.
class ReactiveExt {
public:
    ReactiveExt() = delete;

    // One signal for each true value.
    template <platform::ObservableSource S>
        requires std::same_as<platform::ValueTypeOf<S>, bool>
    static platform::Observable<platform::Unit> WhenTrue(const S& source) {
        return platform::Observable<bool>(source.AsObservable()).Where([](bool value) { return value; }).AsUnitObservable();
    }

    // One signal for each false value.
    template <platform::ObservableSource S>
        requires std::same_as<platform::ValueTypeOf<S>, bool>
    static platform::Observable<platform::Unit> WhenFalse(const S& source) {
        return platform::Observable<bool>(source.AsObservable()).Where([](bool value) { return !value; }).AsUnitObservable();
    }

    // Each value negated.
    template <platform::ObservableSource S>
        requires std::same_as<platform::ValueTypeOf<S>, bool>
    static platform::Observable<bool> Invert(const S& source) {
        return platform::Observable<bool>(source.AsObservable()).Select([](bool value) { return !value; });
    }

    // Runs the action on each signal.
    template <platform::ObservableSource S>
        requires std::same_as<platform::ValueTypeOf<S>, platform::Unit>
    static platform::DisposablePtr Subscribe(const S& source, std::function<void()> action) {
        return platform::Observable<platform::Unit>(source.AsObservable()).Subscribe([action = std::move(action)] {
            if (action) action();
        });
    }

    // Values pass only while the lock is false. Nothing passes until both streams have produced;
    // while the lock is true only the latest value is kept, and it passes again on every false
    // from the lock (also when it had passed before the lock was set).
    template <platform::ObservableSource V, platform::ObservableSource L>
        requires std::same_as<platform::ValueTypeOf<L>, bool>
    static platform::Observable<platform::ValueTypeOf<V>> LockWhile(const V& values, const L& lock) {
        using T = platform::ValueTypeOf<V>;
        return platform::CombineLatest(values, lock,
                                       [](const T& value, bool locked) { return std::pair<T, bool>(value, locked); })
            .Where([](const std::pair<T, bool>& pair) { return !pair.second; })
            .Select([](const std::pair<T, bool>& pair) { return pair.first; });
    }
};

}  // namespace quillon
