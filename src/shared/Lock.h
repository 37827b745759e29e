#pragma once

#include <functional>

#include "platform/reactive/Disposable.h"

namespace quillon {

// A handle on a counting lock. It releases exactly once: at the first Dispose, or when it is
// destroyed without having been disposed. Move-only; assigning a new handle to a field releases
// the one it held before. A default-made handle holds nothing.
class Lock final : public platform::IDisposable {
public:
    Lock() = default;
    explicit Lock(std::function<void()> onRelease);
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() override;

    void Dispose() override;
    bool IsDisposed() const override { return _disposed; }

    // Moves the handle into a shared disposable (for composites); it still releases once, at its
    // first Dispose or when the last reference goes.
    platform::DisposablePtr ToDisposable() &&;

private:
    // Dispose for the paths that must not throw (destruction, replacement): a failing release
    // action is logged.
    void ReleaseLoggingFailures() noexcept;

    bool _disposed = true;
    std::function<void()> onRelease;
};

}  // namespace quillon
