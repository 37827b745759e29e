#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace quillon::platform {

// Thrown inside a task when its token is cancelled; a task ending with it reads as cancelled.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace detail {
struct CancellationState {
    bool Cancelled = false;
    int NextId = 1;
    std::vector<std::pair<int, std::function<void()>>> Callbacks;
};
}  // namespace detail

// Read side of a cancellation source. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && state_->Cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs at cancellation (at once when already cancelled). Disposing the handle removes it.
    DisposablePtr Register(std::function<void()> callback) const {
        if (!state_) return MakeDisposable([] {});
        if (state_->Cancelled) {
            callback();
            return MakeDisposable([] {});
        }
        int id = state_->NextId++;
        state_->Callbacks.emplace_back(id, std::move(callback));
        std::weak_ptr<detail::CancellationState> weak = state_;
        return MakeDisposable([weak, id] {
            if (auto s = weak.lock()) std::erase_if(s->Callbacks, [id](auto& c) { return c.first == id; });
        });
    }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->Cancelled; }
    // Callbacks run synchronously, once.
    void Cancel() {
        if (state_->Cancelled) return;
        state_->Cancelled = true;
        auto callbacks = std::move(state_->Callbacks);
        state_->Callbacks.clear();
        for (auto& [id, callback] : callbacks) callback();
    }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace quillon::platform
