#pragma once

#include <memory>
#include <utility>

#include "platform/Observable.h"
#include "platform/StreamCore.h"

namespace quillon::platform {

// A stream that its owner pushes values into. Values go to the observers subscribed at the time;
// after OnCompleted or OnError it publishes nothing more and a new subscriber gets the end at
// once. Dispose (and destruction) drop the observers without telling them.
template <class T>
class Subject : public ObservableOps<Subject<T>, T> {
public:
    using ValueType = T;

    Subject() : core_(std::make_shared<detail::StreamCore<T>>(false)) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&& other) noexcept {
        if (this != &other) {
            Release();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~Subject() { Release(); }

    void OnNext(const T& value) {
        if (auto core = core_) core->Publish(value);
    }
    void OnError(std::exception_ptr error) {
        if (auto core = core_) core->Fail(error);
    }
    void OnCompleted() {
        if (auto core = core_) core->Complete();
    }
    void Dispose() {
        if (core_) core_->DisposeSilently();
    }

    bool HasObservers() const { return core_ && core_->HasObservers(); }
    bool IsStopped() const { return !core_ || core_->IsStopped() || core_->IsDisposed(); }

    Observable<T> AsObservable() const { return Observable<T>(core_); }
    DisposablePtr SubscribeObserver(ObserverPtr<T> observer) const { return AsObservable().SubscribeObserver(std::move(observer)); }
    operator Observable<T>() const { return AsObservable(); }  // NOLINT(implicit)
    // An observer that pushes into this subject, for subscribing it to another stream.
    ObserverPtr<T> AsObserver() const { return std::make_shared<detail::CoreObserver<T>>(core_); }

private:
    void Release() {
        if (core_) core_->DisposeSilently();
    }
    std::shared_ptr<detail::StreamCore<T>> core_;
};

// A subject that holds its latest value and gives it to every new subscriber at once.
template <class T>
class BehaviorSubject : public ObservableOps<BehaviorSubject<T>, T> {
public:
    using ValueType = T;

    explicit BehaviorSubject(T initial = T{}) : core_(std::make_shared<detail::StreamCore<T>>(true, std::move(initial))) {}
    BehaviorSubject(const BehaviorSubject&) = delete;
    BehaviorSubject& operator=(const BehaviorSubject&) = delete;
    BehaviorSubject(BehaviorSubject&&) noexcept = default;
    BehaviorSubject& operator=(BehaviorSubject&& other) noexcept {
        if (this != &other) {
            Release();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~BehaviorSubject() { Release(); }

    // The latest value (also after completion).
    const T& Value() const { return *core_->Latest(); }

    void OnNext(const T& value) {
        if (auto core = core_) core->Publish(value);
    }
    void OnError(std::exception_ptr error) {
        if (auto core = core_) core->Fail(error);
    }
    void OnCompleted() {
        if (auto core = core_) core->Complete();
    }
    void Dispose() {
        if (core_) core_->DisposeSilently();
    }

    bool HasObservers() const { return core_ && core_->HasObservers(); }
    bool IsStopped() const { return !core_ || core_->IsStopped() || core_->IsDisposed(); }

    Observable<T> AsObservable() const { return Observable<T>(core_); }
    DisposablePtr SubscribeObserver(ObserverPtr<T> observer) const { return AsObservable().SubscribeObserver(std::move(observer)); }
    operator Observable<T>() const { return AsObservable(); }  // NOLINT(implicit)
    // An observer that pushes into this subject, for subscribing it to another stream.
    ObserverPtr<T> AsObserver() const { return std::make_shared<detail::CoreObserver<T>>(core_); }

private:
    void Release() {
        if (core_) core_->DisposeSilently();
    }
    std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace quillon::platform
