#pragma once

#include <memory>
#include <utility>

#include "platform/reactive/Observable.h"
#include "platform/reactive/StreamCore.h"

namespace quillon::platform {

// Something that takes progress reports (a time left, a count won).
template <class T>
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Report(const T& value) = 0;
};

// Reports become a stream: each Report reaches the subscribers of that moment, synchronously.
// A late subscriber does not get earlier reports.
template <class T>
class ProgressNotifier final : public IProgress<T>, public ObservableOps<ProgressNotifier<T>, T> {
public:
    using ValueType = T;

    ProgressNotifier() : core_(std::make_shared<detail::StreamCore<T>>(false)) {}
    ProgressNotifier(const ProgressNotifier&) = delete;
    ProgressNotifier& operator=(const ProgressNotifier&) = delete;
    ~ProgressNotifier() override { core_->DisposeSilently(); }

    void Report(const T& value) override {
        auto core = core_;
        core->Publish(value);
    }

    bool HasObservers() const { return core_->HasObservers(); }
    Observable<T> AsObservable() const { return Observable<T>(core_); }
    DisposablePtr SubscribeObserver(ObserverPtr<T> observer) const { return AsObservable().SubscribeObserver(std::move(observer)); }
    operator Observable<T>() const { return AsObservable(); }  // NOLINT(implicit)

private:
    std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace quillon::platform
