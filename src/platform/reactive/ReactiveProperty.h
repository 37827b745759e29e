#pragma once

#include <memory>
#include <utility>

#include "platform/reactive/Observable.h"
#include "platform/reactive/StreamCore.h"

namespace quillon::platform {

// A value that can be read now and followed as a stream: a new subscriber gets the current
// value at once (when there is one), then every change.
template <class T>
class IReadOnlyReactiveProperty : public ObservableOps<IReadOnlyReactiveProperty<T>, T> {
public:
    using ValueType = T;

    virtual ~IReadOnlyReactiveProperty() = default;
    virtual const T& Value() const = 0;
    virtual bool HasValue() const = 0;
    virtual Observable<T> AsObservable() const = 0;

    DisposablePtr SubscribeObserver(ObserverPtr<T> observer) const { return AsObservable().SubscribeObserver(std::move(observer)); }
    operator Observable<T>() const { return AsObservable(); }  // NOLINT(implicit)
};

// A settable value that notifies its subscribers when it changes (an equal value notifies
// nothing). Dispose completes the stream; the value can still be set and read afterwards.
// A value set by an observer during a notification supersedes the one being delivered: the
// observers not yet reached get only the newer value, so none is left holding a stale one.
template <class T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : core_(std::make_shared<detail::StreamCore<T>>(true, std::move(initial))) {
        core_->SetLatestWins(true);
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&& other) noexcept {
        if (this != &other) {
            Release();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~ReactiveProperty() override { Release(); }

    const T& Value() const override { return *core_->Latest(); }
    bool HasValue() const override { return true; }
    Observable<T> AsObservable() const override { return Observable<T>(core_); }

    void SetValue(T value) {
        if (DefaultEquality<T>{}(*core_->Latest(), value)) return;
        Publish(value);
    }
    // Publishes also when the value is equal to the current one.
    void SetValueAndForceNotify(T value) { Publish(value); }

    void Dispose() {
        if (auto core = core_) core->Complete();
    }
    bool HasObservers() const { return core_ && core_->HasObservers(); }

private:
    void Publish(const T& value) {
        auto core = core_;
        if (core->IsStopped() || core->IsDisposed()) {
            core->Store(value);
        } else {
            core->Publish(value);
        }
    }
    void Release() {
        if (core_) core_->DisposeSilently();
    }
    std::shared_ptr<detail::StreamCore<T>> core_;
};

// A property that follows a source stream, keeping its latest value and passing on changes
// only. It subscribes to the source when made and lets go when disposed or destroyed; without
// an initial value it has none (HasValue false, nothing for new subscribers) until the source
// produces one. The source's completion or error passes on to the subscribers.
template <class T>
class ReadOnlyReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    explicit ReadOnlyReactiveProperty(Observable<T> source) : core_(std::make_shared<detail::StreamCore<T>>(true)) {
        core_->SetLatestWins(true);
        Connect(source);
    }
    ReadOnlyReactiveProperty(Observable<T> source, T initial)
        : core_(std::make_shared<detail::StreamCore<T>>(true, std::move(initial))) {
        core_->SetLatestWins(true);
        Connect(source);
    }
    ReadOnlyReactiveProperty(const ReadOnlyReactiveProperty&) = delete;
    ReadOnlyReactiveProperty& operator=(const ReadOnlyReactiveProperty&) = delete;
    ReadOnlyReactiveProperty(ReadOnlyReactiveProperty&&) noexcept = default;
    ReadOnlyReactiveProperty& operator=(ReadOnlyReactiveProperty&& other) noexcept {
        if (this != &other) {
            Release();
            core_ = std::move(other.core_);
            connection_ = std::move(other.connection_);
        }
        return *this;
    }
    ~ReadOnlyReactiveProperty() override { Release(); }

    // The latest value; a default value while there is none yet.
    const T& Value() const override {
        const auto& latest = core_->Latest();
        if (latest) return *latest;
        static const T none{};
        return none;
    }
    bool HasValue() const override { return core_->Latest().has_value(); }
    Observable<T> AsObservable() const override { return Observable<T>(core_); }

    // Stops following the source and completes the subscribers.
    void Dispose() {
        if (connection_) connection_->Dispose();
        if (core_) core_->Complete();
    }
    bool HasObservers() const { return core_ && core_->HasObservers(); }

private:
    class SourceObserver final : public IObserver<T> {
    public:
        explicit SourceObserver(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}
        void OnNext(const T& value) override {
            const auto& latest = core_->Latest();
            if (latest && DefaultEquality<T>{}(*latest, value)) return;
            core_->Publish(value);
        }
        void OnError(std::exception_ptr error) override { core_->Fail(error); }
        void OnCompleted() override { core_->Complete(); }

    private:
        std::shared_ptr<detail::StreamCore<T>> core_;
    };

    void Connect(const Observable<T>& source) {
        connection_ = source.Subscribe(ObserverPtr<T>(std::make_shared<SourceObserver>(core_)));
    }
    void Release() {
        if (connection_) connection_->Dispose();
        connection_.reset();
        if (core_) core_->DisposeSilently();
    }

    std::shared_ptr<detail::StreamCore<T>> core_;
    DisposablePtr connection_;
};

}  // namespace quillon::platform
