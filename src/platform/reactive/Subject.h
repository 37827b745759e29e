#pragma once

#include <memory>
#include <utility>

#include "platform/reactive/Observable.h"
#include "platform/reactive/StreamCore.h"

namespace quillon::platform {

namespace detail {

// What subjects have in common: the owned core, pushing into it and reading it as a stream.
// Dispose (and destruction) drop the observers without telling them.
template <class Self, class T>
class SubjectOwner : public ObservableOps<Self, T> {
public:
    using ValueType = T;

    SubjectOwner(const SubjectOwner&) = delete;
    SubjectOwner& operator=(const SubjectOwner&) = delete;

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
    ObserverPtr<T> AsObserver() const { return std::make_shared<CoreObserver<T>>(core_); }

protected:
    explicit SubjectOwner(std::shared_ptr<StreamCore<T>> core) : core_(std::move(core)) {}
    SubjectOwner(SubjectOwner&&) noexcept = default;
    SubjectOwner& operator=(SubjectOwner&& other) noexcept {
        if (this != &other) {
            Dispose();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~SubjectOwner() { Dispose(); }

    std::shared_ptr<StreamCore<T>> core_;
};

}  // namespace detail

// A stream that its owner pushes values into. Values go to the observers subscribed at the time;
// after OnCompleted or OnError it publishes nothing more and a new subscriber gets the end at
// once. Dispose (and destruction) drop the observers without telling them.
template <class T>
class Subject : public detail::SubjectOwner<Subject<T>, T> {
public:
    Subject() : detail::SubjectOwner<Subject<T>, T>(std::make_shared<detail::StreamCore<T>>(false)) {}
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;
};

// A subject that holds its latest value and gives it to every new subscriber at once.
template <class T>
class BehaviorSubject : public detail::SubjectOwner<BehaviorSubject<T>, T> {
public:
    explicit BehaviorSubject(T initial = T{})
        : detail::SubjectOwner<BehaviorSubject<T>, T>(std::make_shared<detail::StreamCore<T>>(true, std::move(initial))) {}
    BehaviorSubject(BehaviorSubject&&) noexcept = default;
    BehaviorSubject& operator=(BehaviorSubject&&) noexcept = default;

    // The latest value (also after completion).
    const T& Value() const { return *this->core_->Latest(); }
};

}  // namespace quillon::platform
