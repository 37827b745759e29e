#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/reactive/Observer.h"

namespace quillon::platform::detail {

// The observer list behind every subject-like type (subjects, behaviour subjects, reactive
// properties, progress notifiers). The public types are thin owners of a shared core, so a
// subscription can outlive its stream (its disposal then does nothing) and a stream can be
// destroyed by one of its own observers in the middle of a notification.
//
// Observers that subscribe during a notification get the next one; observers disposed during a
// notification are not called again (their slot is cleared and swept once the outermost
// notification ends). No allocation happens per notification.
template <class T>
class StreamCore final : public IObservable<T>, public std::enable_shared_from_this<StreamCore<T>> {
public:
    explicit StreamCore(bool keepsLatest) : keepsLatest_(keepsLatest) {}
    StreamCore(bool keepsLatest, T initial) : latest_(std::move(initial)), keepsLatest_(keepsLatest) {}

    DisposablePtr Subscribe(ObserverPtr<T> observer) override {
        if (!observer) throw std::invalid_argument("Subscribe needs an observer");
        if (disposed_) return Empty();
        if (stopped_) {
            if (error_) {
                observer->OnError(error_);
            } else {
                observer->OnCompleted();
            }
            return Empty();
        }
        auto self = this->shared_from_this();
        const std::uint64_t id = nextId_++;
        entries_.push_back(Entry{id, observer});
        auto subscription = std::make_shared<Subscription>(this->weak_from_this(), id);
        if (keepsLatest_ && latest_) {
            // A copy: the observer may change the value while it handles the current one.
            const T current = *latest_;
            observer->OnNext(current);
        }
        return subscription;
    }

    void Publish(const T& value) {
        if (stopped_ || disposed_) return;
        if (!keepsLatest_) {
            Deliver(value);
            return;
        }
        latest_ = value;
        // Observers get a copy: `value` may be the held value itself, and an observer that
        // publishes meanwhile replaces that, while the rest of this round is still owed this one.
        const T current = *latest_;
        Deliver(current);
    }

    // For properties: when an observer sets a new value while an older one is being delivered,
    // the newer one has reached everybody and the older one is not delivered to the observers
    // still waiting for it, so every observer's last value is the property's value.
    void SetLatestWins(bool latestWins) { latestWins_ = latestWins; }

    void Complete() {
        if (stopped_ || disposed_) return;
        stopped_ = true;
        auto self = this->shared_from_this();
        Notify([](IObserver<T>& observer) { observer.OnCompleted(); });
        ReleaseAll();
    }

    void Fail(std::exception_ptr error) {
        if (stopped_ || disposed_) return;
        stopped_ = true;
        error_ = error ? error : std::make_exception_ptr(std::runtime_error("unknown error"));
        auto self = this->shared_from_this();
        Notify([this](IObserver<T>& observer) { observer.OnError(error_); });
        ReleaseAll();
    }

    // Drops every observer without telling it; nothing is published after this.
    void DisposeSilently() {
        if (disposed_) return;
        disposed_ = true;
        ReleaseAll();
    }

    // Keeps the value without notifying (a property set after its disposal).
    void Store(const T& value) { latest_ = value; }

    const std::optional<T>& Latest() const { return latest_; }
    bool IsStopped() const { return stopped_; }
    bool IsDisposed() const { return disposed_; }
    bool HasObservers() const {
        for (const auto& entry : entries_) {
            if (entry.observer) return true;
        }
        return false;
    }

private:
    void Deliver(const T& value) {
        auto self = this->shared_from_this();
        const std::uint64_t generation = ++generation_;
        Notify([&value](IObserver<T>& observer) { observer.OnNext(value); },
               [this, generation] { return latestWins_ && generation_ != generation; });
    }

    struct Entry {
        std::uint64_t id;
        ObserverPtr<T> observer;
    };

    class Subscription final : public IDisposable {
    public:
        Subscription(std::weak_ptr<StreamCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
        void Dispose() override {
            if (disposed_) return;
            disposed_ = true;
            if (auto core = core_.lock()) core->Remove(id_);
            core_.reset();
        }
        bool IsDisposed() const override { return disposed_; }

    private:
        std::weak_ptr<StreamCore> core_;
        std::uint64_t id_;
        bool disposed_ = false;
    };

    template <class F, class Superseded = bool (*)()>
    void Notify(F&& call, Superseded superseded = [] { return false; }) {
        ++depth_;
        struct DepthGuard {
            StreamCore* core;
            ~DepthGuard() {
                if (--core->depth_ == 0 && core->dirty_) core->Sweep();
            }
        } guard{this};
        // Observers added by this notification sit past `count` and wait for the next one.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size() && !superseded(); ++i) {
            ObserverPtr<T> observer = entries_[i].observer;  // kept alive while it runs
            if (observer) call(*observer);
        }
    }

    void Remove(std::uint64_t id) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id != id || !entries_[i].observer) continue;
            // The observer dies after the list is consistent again: its destructor may
            // subscribe or dispose on this same stream.
            ObserverPtr<T> dying = std::move(entries_[i].observer);
            if (depth_ > 0) {
                dirty_ = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    void ReleaseAll() {
        if (depth_ > 0) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                ObserverPtr<T> dying = std::move(entries_[i].observer);
            }
            dirty_ = true;
            return;
        }
        auto dying = std::move(entries_);
        entries_.clear();
    }

    void Sweep() {
        dirty_ = false;
        std::erase_if(entries_, [](const Entry& entry) { return !entry.observer; });
    }

    std::vector<Entry> entries_;
    std::optional<T> latest_;
    std::exception_ptr error_;
    std::uint64_t nextId_ = 1;
    std::uint64_t generation_ = 0;
    int depth_ = 0;
    bool keepsLatest_;
    bool latestWins_ = false;
    bool dirty_ = false;
    bool stopped_ = false;
    bool disposed_ = false;
};

// Pushes what it receives into a core (a subject subscribed to another stream).
template <class T>
class CoreObserver final : public IObserver<T> {
public:
    explicit CoreObserver(std::shared_ptr<StreamCore<T>> core) : core_(std::move(core)) {}
    void OnNext(const T& value) override {
        if (core_) core_->Publish(value);
    }
    void OnError(std::exception_ptr error) override {
        if (core_) core_->Fail(error);
    }
    void OnCompleted() override {
        if (core_) core_->Complete();
    }

private:
    std::shared_ptr<StreamCore<T>> core_;
};

}  // namespace quillon::platform::detail
