#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/loop/Scheduler.h"

namespace quillon::platform {

class Behaviour;
class Routine;
class RoutineHandle;

namespace detail {

struct RoutinePromise;

// Awaiters that sit in a list of a routine or task until it ends.
struct CompletionWaiter {
    std::coroutine_handle<> Handle;
    RoutineCore* Core = nullptr;  // the waiting routine, if it is one
};

// The running state of one started routine: its outermost frame, its owner and who waits for it.
struct RoutineCore {
    std::uint32_t Refs = 1;
    std::coroutine_handle<RoutinePromise> Root;
    Behaviour* Owner = nullptr;
    bool Running = false;
    bool Done = false;          // reached its end (or failed)
    bool StopRequested = false;
    bool Terminated = false;    // frame destroyed; nothing more will run
    std::vector<CompletionWaiter*> Waiters;

    void AddRef() { ++Refs; }
    void Release() {
        if (--Refs == 0) delete this;
    }
    bool IsLive() const { return !Terminated && !StopRequested; }
    // Resumes `handle` (the innermost frame of this routine) and tidies up when it ends.
    void Resume(std::coroutine_handle<> handle);
    // Stops now, or right after the current step when the routine is running.
    void Stop();
    void Terminate();
    const char* OwnerTypeName() const;
};

template <class P>
RoutineCore* CoreOf(std::coroutine_handle<P> h);

struct RoutinePromise {
    RoutineCore* Core = nullptr;
    std::coroutine_handle<> Parent;  // set when awaited by another coroutine
    std::exception_ptr Error;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
            auto& p = h.promise();
            if (p.Parent) return p.Parent;
            if (p.Core) p.Core->Done = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

template <class P>
RoutineCore* CoreOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_same_v<P, RoutinePromise>) {
        return h.promise().Core;
    } else {
        return nullptr;
    }
}

// Shared by the frame-list waits.
template <class P>
void Enqueue(Scheduler* s, std::coroutine_handle<P> h, WaitKind kind, double wakeAt, bool (*poll)(void*) = nullptr,
             void* arg = nullptr) {
    WaitEntry e;
    e.Handle = h;
    e.Core = CoreOf(h);
    e.Kind = kind;
    e.WakeAt = wakeAt;
    e.Poll = poll;
    e.Arg = arg;
    if (s) {
        e.Frame = s->CurrentFrame();
        s->WaitFrame(e);
    }
}

}  // namespace detail

// A resumable routine: a coroutine that a behaviour runs frame by frame (StartRoutine) or that
// another routine or task awaits. It runs nothing until started or awaited.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it to its end inside the awaiting coroutine.
    struct Awaiter {
        std::coroutine_handle<promise_type> Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            Child.promise().Parent = parent;
            Child.promise().Core = detail::CoreOf(parent);
            return Child;
        }
        void await_resume() const {
            if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// A started routine: stop it through its owner, test whether it still runs, or await its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(detail::RoutineCore* core) : core_(core) {
        if (core_) core_->AddRef();
    }
    RoutineHandle(const RoutineHandle& o) : core_(o.core_) {
        if (core_) core_->AddRef();
    }
    RoutineHandle(RoutineHandle&& o) noexcept : core_(std::exchange(o.core_, nullptr)) {}
    RoutineHandle& operator=(RoutineHandle o) noexcept {
        std::swap(core_, o.core_);
        return *this;
    }
    ~RoutineHandle() {
        if (core_) core_->Release();
    }

    bool IsRunning() const { return core_ && !core_->Terminated && !core_->Done; }
    explicit operator bool() const { return core_ != nullptr; }
    void Stop() {
        if (core_) core_->Stop();
    }
    detail::RoutineCore* Core() const { return core_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.core_ == b.core_; }

    struct Awaiter : detail::CompletionWaiter {
        detail::RoutineCore* Target = nullptr;
        bool Registered = false;
        Awaiter(detail::RoutineCore* target) : Target(target) {
            if (Target) Target->AddRef();
        }
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter();
        bool await_ready() const noexcept { return !Target || Target->Terminated || Target->Done; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            Handle = h;
            Core = detail::CoreOf(h);
            Target->Waiters.push_back(this);
            Registered = true;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter(core_); }

private:
    detail::RoutineCore* core_ = nullptr;
};

// Waits: `co_await WaitForNextFrame{};` and so on.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Enqueue(detail::CurrentScheduler(), h, detail::WaitKind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

namespace detail {
// A wait of some seconds on one of the two clocks.
template <WaitKind Kind>
struct TimedWait {
    explicit TimedWait(double seconds) : Seconds(seconds) {}
    double Seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto* s = CurrentScheduler();
        double now = s ? (Kind == WaitKind::RealTime ? s->Realtime() : s->Time()) : 0.0;
        Enqueue(s, h, Kind, now + Seconds);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game time: frozen while the time scale is 0.
struct WaitForSeconds : detail::TimedWait<detail::WaitKind::ScaledTime> {
    using TimedWait::TimedWait;
};

// Real time: goes on whatever the time scale.
struct WaitForSecondsRealtime : detail::TimedWait<detail::WaitKind::RealTime> {
    using TimedWait::TimedWait;
};

// GCC 12 destroys a capturing lambda temporary inside a co_await expression twice, so wait
// conditions may capture only trivially destructible things: `this`, pointers, references, numbers.
template <class F>
inline constexpr bool IS_SAFE_WAIT_CONDITION = std::is_trivially_destructible_v<F>;

namespace detail {

// Waits until the condition reads `WANTED`: goes on at once when it already does, else it is
// checked once per frame.
template <class F, bool WANTED>
struct PredicateWait {
    static_assert(IS_SAFE_WAIT_CONDITION<F>, "capture only this, pointers, references or numbers in a wait condition");
    explicit PredicateWait(F pred) : Pred(std::move(pred)) {}
    F Pred;
    static bool Poll(void* self) { return static_cast<bool>(static_cast<PredicateWait*>(self)->Pred()) == WANTED; }
    bool await_ready() { return static_cast<bool>(Pred()) == WANTED; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Enqueue(CurrentScheduler(), h, WaitKind::Predicate, 0.0, &PredicateWait::Poll, this);
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Goes on once the condition holds.
template <class F>
struct WaitUntil : detail::PredicateWait<F, true> {
    using detail::PredicateWait<F, true>::PredicateWait;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Goes on once the condition no longer holds.
template <class F>
struct WaitWhile : detail::PredicateWait<F, false> {
    using detail::PredicateWait<F, false>::PredicateWait;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::WaitEntry e;
        e.Handle = h;
        e.Core = detail::CoreOf(h);
        if (auto* s = detail::CurrentScheduler()) s->WaitEndOfFrame(e);
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::WaitEntry e;
        e.Handle = h;
        e.Core = detail::CoreOf(h);
        if (auto* s = detail::CurrentScheduler()) s->WaitFixed(e);
    }
    void await_resume() const noexcept {}
};

}  // namespace quillon::platform
