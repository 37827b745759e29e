#pragma once

#include <cmath>
#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/reactive/Disposable.h"
#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {

// Receives the notifications of one stream: any number of values, then at most one of
// error or completion. Everything is synchronous: a notification runs inside the call that
// produced it, on the caller's thread.
template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
using ObserverPtr = std::shared_ptr<IObserver<T>>;

// A source of notifications. Disposing the returned handle ends the subscription: the
// observer is not called again, also when that happens in the middle of a notification.
template <class T>
class IObservable {
public:
    virtual ~IObservable() = default;
    virtual DisposablePtr Subscribe(ObserverPtr<T> observer) = 0;
};

namespace detail {

// A handle for subscriptions that hold nothing (a finished stream, a stream that never
// signals). Shared, so it costs no allocation.
class EmptyDisposable final : public IDisposable {
public:
    void Dispose() override {}
    bool IsDisposed() const override { return true; }
};

inline DisposablePtr Empty() {
    static const DisposablePtr instance = std::make_shared<EmptyDisposable>();
    return instance;
}

// The handle an operator gives out for its link of a chain. A chain is owned by its source
// (source -> observer -> downstream ...), and the handles pointing back up are weak, so a chain
// whose source goes away is freed with it even if nobody disposed it.
class WeakDisposable final : public IDisposable {
public:
    explicit WeakDisposable(std::weak_ptr<IDisposable> target) : target_(std::move(target)) {}
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        if (auto target = target_.lock()) target->Dispose();
        target_.reset();
    }
    bool IsDisposed() const override {
        if (disposed_) return true;
        auto target = target_.lock();
        return !target || target->IsDisposed();
    }

private:
    std::weak_ptr<IDisposable> target_;
    bool disposed_ = false;
};

inline DisposablePtr WeakHandle(const std::shared_ptr<IDisposable>& target) {
    return std::make_shared<WeakDisposable>(target);
}

// What a subscriber without an error handler does with an error: it is logged, not thrown.
inline void LogUnhandledError(const std::exception_ptr& error) {
    Log::Exception("Unhandled error in a stream: " + DescribeException(error));
}

}  // namespace detail

// The equality that reactive values use to decide whether something changed: the type's
// own ==, NaN equal to NaN for floating point, and types without == always count as changed.
template <class T>
struct DefaultEquality {
    bool operator()(const T& a, const T& b) const {
        if constexpr (std::is_floating_point_v<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }
};

}  // namespace quillon::platform
