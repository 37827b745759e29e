#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace quillon::platform {

// Something that releases a resource when disposed: a subscription, a lock handle, a view.
// Dispose is idempotent. Dropping the last reference does not dispose; use ScopedDisposable for that.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
    virtual bool IsDisposed() const = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

// Runs an action once, on the first Dispose.
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) action();
    }
    bool IsDisposed() const override { return disposed_; }

private:
    std::function<void()> action_;
    bool disposed_ = false;
};

inline DisposablePtr MakeDisposable(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
}

// Holds many disposables; Clear disposes them and stays usable, Dispose also disposes
// anything added later at once.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override = default;

    void Add(DisposablePtr item) {
        if (!item) return;
        if (disposed_) {
            item->Dispose();
            return;
        }
        items_.push_back(std::move(item));
    }
    void Clear() {
        auto items = std::move(items_);
        items_.clear();
        for (auto& item : items) item->Dispose();
    }
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        Clear();
    }
    bool IsDisposed() const override { return disposed_; }
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<DisposablePtr> items_;
    bool disposed_ = false;
};

// Disposes what it holds when it goes out of scope or is replaced.
class ScopedDisposable {
public:
    ScopedDisposable() = default;
    ScopedDisposable(DisposablePtr item) : item_(std::move(item)) {}  // NOLINT(implicit)
    ScopedDisposable(ScopedDisposable&& other) noexcept : item_(std::move(other.item_)) {}
    ScopedDisposable& operator=(ScopedDisposable&& other) noexcept {
        if (this != &other) {
            Reset();
            item_ = std::move(other.item_);
        }
        return *this;
    }
    ScopedDisposable(const ScopedDisposable&) = delete;
    ScopedDisposable& operator=(const ScopedDisposable&) = delete;
    ~ScopedDisposable() { Reset(); }

    void Reset(DisposablePtr item = nullptr) {
        if (item_) item_->Dispose();
        item_ = std::move(item);
    }
    DisposablePtr Release() { return std::move(item_); }
    explicit operator bool() const { return item_ != nullptr; }

private:
    DisposablePtr item_;
};

}  // namespace quillon::platform
