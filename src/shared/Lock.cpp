/*
 * Runs a handle's release action at most once. Moving a handle hands over the action and leaves
 * the source disposed, so only the new owner can release. Destruction and replacement go through
 * Dispose inside a guard, while a direct Dispose lets the action's exception reach the caller.
 */
#include "shared/Lock.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon {

Lock::Lock(std::function<void()> onRelease) : _disposed(false), onRelease(std::move(onRelease)) {}

Lock::Lock(Lock&& other) noexcept
    : _disposed(std::exchange(other._disposed, true)), onRelease(std::exchange(other.onRelease, nullptr)) {}

Lock& Lock::operator=(Lock&& other) noexcept {
    if (this == &other) return *this;
    // Take the new handle first: releasing the old one may run code that touches `other`.
    bool disposed = std::exchange(other._disposed, true);
    std::function<void()> action = std::exchange(other.onRelease, nullptr);
    ReleaseLoggingFailures();
    _disposed = disposed;
    onRelease = std::move(action);
    return *this;
}

Lock::~Lock() { ReleaseLoggingFailures(); }

void Lock::ReleaseLoggingFailures() noexcept {
    platform::RunGuarded("Exception while releasing a lock", [this] { Dispose(); });
}

void Lock::Dispose() {
    if (_disposed) return;
    // The flag is set and the action detached before the call, so an action that disposes this
    // handle again returns at once, and one that throws is not retried.
    _disposed = true;
    std::function<void()> action = std::exchange(onRelease, nullptr);
    if (action) action();
}

platform::DisposablePtr Lock::ToDisposable() && { return std::make_shared<Lock>(std::move(*this)); }

}  // namespace quillon
