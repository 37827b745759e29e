/*
 * Builds coroutine tasks around a shared state that outlives the coroutine frame. A task's body
 * starts inside the call that creates it, and its promise writes the outcome into the state;
 * TaskCompletionSource writes the same kind of state by hand. The first outcome wins, and Finish
 * then posts the registered awaiters to the current scheduler, or resumes them directly when there
 * is none. The Observed flag ties reading, awaiting and logging together, so one failure is not
 * logged twice. Nothing here takes a lock, so a state must be used from one thread.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/loop/CancellationToken.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Scheduler.h"

namespace quillon::platform {

// Running is the one status that can change; the TrySet methods return false once it is left.
enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

void LogUnhandledTaskFailure(const std::exception_ptr& error);

struct TaskStateBase {
    TaskStatus Status = TaskStatus::Running;
    std::exception_ptr Error;
    // Still false on a faulted state at destruction, it makes the destructor log Error.
    bool Observed = false;
    bool LogWhenFaulted = false;
    // Borrowed pointers to awaiters inside suspended coroutine frames; an awaiter takes itself out
    // if it is destroyed while registered.
    std::vector<CompletionWaiter*> Waiters;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (Status == TaskStatus::Faulted && !Observed) LogUnhandledTaskFailure(Error);
    }
    bool IsDone() const { return Status != TaskStatus::Running; }
    // Continuations resume in the frame loop's routine phase.
    void Finish(TaskStatus status) {
        // Set before any waiter runs, since one resumed directly reads it in await_resume.
        Status = status;
        if (status == TaskStatus::Faulted && LogWhenFaulted) {
            Observed = true;
            LogUnhandledTaskFailure(Error);
        }
        // Emptied before anyone is resumed, so code run by a waiter does not change the vector
        // being walked.
        auto waiters = std::move(Waiters);
        Waiters.clear();
        Scheduler* s = CurrentScheduler();
        for (CompletionWaiter* w : waiters) {
            if (s) {
                s->Post(w->Handle, w->Core);
            } else if (w->Core) {
                if (w->Core->IsLive()) w->Core->Resume(w->Handle);
            } else {
                w->Handle.resume();
            }
        }
    }
    void Unregister(CompletionWaiter* w) { std::erase(Waiters, w); }
    bool TrySetException(std::exception_ptr error) {
        if (IsDone()) return false;
        try {
            // Throwing is how the type inside an exception_ptr is found out. A cancellation ends
            // as Canceled with Error left null, anything else as Faulted. The pointer must not be
            // null, as std::rethrow_exception requires.
            std::rethrow_exception(error);
        } catch (const OperationCanceledException&) {
            Finish(TaskStatus::Canceled);
            return true;
        } catch (...) {
        }
        Error = std::move(error);
        Finish(TaskStatus::Faulted);
        return true;
    }
    bool TrySetCanceled() {
        if (IsDone()) return false;
        Finish(TaskStatus::Canceled);
        return true;
    }
    // Success also counts as observed and returns quietly. Canceled throws a new exception because
    // the original was not kept.
    void Rethrow() {
        Observed = true;
        if (Status == TaskStatus::Faulted) std::rethrow_exception(Error);
        if (Status == TaskStatus::Canceled) throw OperationCanceledException();
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> Value;
    bool TrySetResult(T value) {
        if (IsDone()) return false;
        // Stored before Finish, which may resume a waiter at once that reads Value.
        Value.emplace(std::move(value));
        Finish(TaskStatus::RanToCompletion);
        return true;
    }
};

template <>
struct TaskState<void> : TaskStateBase {
    bool TrySetResult() {
        if (IsDone()) return false;
        Finish(TaskStatus::RanToCompletion);
        return true;
    }
};

// The promise joins the current scheduler's list when constructed and leaves it when the frame is
// destroyed. Created without a scheduler, it keeps a null Owner and DestroySuspendedTasks cannot
// reach it.
struct TaskPromiseBase {
    TaskPromiseBase* Prev = nullptr;
    TaskPromiseBase* Next = nullptr;
    Scheduler* Owner = nullptr;
    std::coroutine_handle<> Frame;
    TaskPromiseBase() {
        if (Scheduler* s = CurrentScheduler()) s->LinkTask(this);
    }
    ~TaskPromiseBase() {
        if (Owner) Owner->UnlinkTask(this);
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Not suspending at the end lets the frame destroy itself, so Frame must not be used after
    // that; the outcome lives on in State.
    std::suspend_never final_suspend() noexcept { return {}; }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> State = std::make_shared<TaskState<T>>();
    Task<T> get_return_object();
    // An OperationCanceledException that leaves the body makes the task Canceled, not Faulted.
    void unhandled_exception() noexcept { State->TrySetException(std::current_exception()); }
    template <class U>
    void return_value(U&& value) {
        State->TrySetResult(T(std::forward<U>(value)));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    std::shared_ptr<TaskState<void>> State = std::make_shared<TaskState<void>>();
    Task<void> get_return_object();
    void unhandled_exception() noexcept { State->TrySetException(std::current_exception()); }
    void return_void() { State->TrySetResult(); }
};

// A time wait that a token can cut short (the awaiting task then throws OperationCanceledException).
struct DelayAwaiter {
    double Seconds;
    bool Realtime;
    CancellationToken Token;
    // The scheduler calls this through Poll. self stays valid during the wait because the awaiter
    // sits in the suspended coroutine's frame.
    static bool Cancelled(void* self) { return static_cast<DelayAwaiter*>(self)->Token.IsCancellationRequested(); }
    // A cancelled token skips the wait in await_suspend; await_resume then throws.
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        if (Token.IsCancellationRequested()) return false;
        Scheduler* s = CurrentScheduler();
        // The base is the clock as last set by SetClock: scaled time 12.0 and Seconds 0.5 give a
        // wake time of 12.5.
        double base = s ? (Realtime ? s->Realtime() : s->Time()) : 0.0;
        Enqueue(s, h, Realtime ? WaitKind::RealTime : WaitKind::ScaledTime, base + Seconds,
                Token.CanBeCanceled() ? &DelayAwaiter::Cancelled : nullptr, this);
        return true;
    }
    // Checked after the wait however it ended, so a cancellation wins even when the time has also
    // run out.
    void await_resume() const { Token.ThrowIfCancellationRequested(); }
};

}  // namespace detail

// A result that arrives later, on the main thread. Task coroutines start at once and run to
// their first wait; awaiting a task resumes in the frame loop's routine phase. A failure nobody
// observes (awaited, read, or Forget) is logged at exception level.
template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool Valid() const { return state_ != nullptr; }
    // A Task without state reports Canceled here and counts as completed, yet IsCanceled is false
    // for it.
    TaskStatus Status() const { return state_ ? state_->Status : TaskStatus::Canceled; }
    bool IsCompleted() const { return !state_ || state_->IsDone(); }
    bool IsCompletedSuccessfully() const { return state_ && state_->Status == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return state_ && state_->Status == TaskStatus::Faulted; }
    bool IsCanceled() const { return state_ && state_->Status == TaskStatus::Canceled; }
    // Reading counts as observing, so the destructor no longer logs the failure. A canceled task
    // gives null, as it stores no error.
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->Observed = true;
        return state_->Error;
    }
    // The value of a finished task; rethrows its failure. A programming error while running.
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        if (!state_ || !state_->IsDone()) throw std::logic_error("Task result read before completion");
        state_->Rethrow();
        // The reference points into the shared state, so it lasts only while something still holds
        // that state.
        return *state_->Value;
    }
    // Fire and forget: a later failure is logged.
    void Forget() const {
        if (!state_) return;
        // Finish will not run again for a task that has already failed, so its error is logged
        // here; LogWhenFaulted covers one still running.
        if (state_->Status == TaskStatus::Faulted && !state_->Observed) {
            state_->Observed = true;
            detail::LogUnhandledTaskFailure(state_->Error);
        }
        state_->LogWhenFaulted = true;
    }

    // Holds its own share of the state, so a temporary Task can be awaited. It cannot be copied
    // because Waiters stores its address.
    struct Awaiter : detail::CompletionWaiter {
        std::shared_ptr<State> S;
        bool Registered = false;
        explicit Awaiter(std::shared_ptr<State> s) : S(std::move(s)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (Registered && S) S->Unregister(this);
        }
        // A finished task goes on at once; a failed one rethrows from await_resume.
        bool await_ready() const noexcept { return S && S->Status == TaskStatus::RanToCompletion; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            // Returning false goes straight on to await_resume, which throws for a failed,
            // canceled or stateless task.
            if (!S || S->IsDone()) return false;
            Handle = h;
            Core = detail::CoreOf(h);
            S->Waiters.push_back(this);
            Registered = true;
            return true;
        }
        decltype(auto) await_resume() {
            // Finish has already taken this waiter off the list, or it was never on it, so the
            // destructor has nothing to remove.
            Registered = false;
            if (!S) throw OperationCanceledException();
            S->Rethrow();
            // A copy, since several awaiters may share one state; T must be copyable to be
            // awaited.
            if constexpr (!std::is_void_v<T>) return T(*S->Value);
        }
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

    static Task<void> Delay(double seconds, CancellationToken token = {});
    static Task<void> DelayRealtime(double seconds, CancellationToken token = {});
    // Goes on in the next frame.
    static WaitForNextFrame Yield() { return {}; }
    static Task<void> CompletedTask();
    template <class U>
    static Task<U> FromResult(U value);
    static Task<T> FromException(std::exception_ptr error) {
        auto s = std::make_shared<State>();
        // An OperationCanceledException passed in gives a canceled task instead of a faulted one.
        s->TrySetException(std::move(error));
        return Task<T>(s);
    }
    static Task<T> FromCanceled() {
        auto s = std::make_shared<State>();
        s->TrySetCanceled();
        return Task<T>(s);
    }

private:
    std::shared_ptr<State> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    // This runs before the body, so Frame is set by the time the coroutine can first suspend.
    Frame = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    return Task<T>(State);
}
// A full specialization is an ordinary function, so it needs inline to be defined in a header.
inline Task<void> detail::TaskPromise<void>::get_return_object() {
    Frame = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    return Task<void>(State);
}

namespace detail {
inline Task<void> RunDelay(double seconds, bool realtime, CancellationToken token) {
    // Named, not a braced temporary: GCC 12 destroys the members of a braced aggregate temporary
    // twice when it is awaited and the await throws.
    DelayAwaiter wait{seconds, realtime, token};
    // On cancellation this throws, and the promise turns that into a Canceled task.
    co_await wait;
}
}  // namespace detail

// T plays no part in the result, which is a Task<void> whichever Task the call names.
template <class T>
Task<void> Task<T>::Delay(double seconds, CancellationToken token) {
    return detail::RunDelay(seconds, false, std::move(token));
}
template <class T>
Task<void> Task<T>::DelayRealtime(double seconds, CancellationToken token) {
    return detail::RunDelay(seconds, true, std::move(token));
}
template <class T>
Task<void> Task<T>::CompletedTask() {
    auto s = std::make_shared<detail::TaskState<void>>();
    // Finished before anyone can await it, so an awaiting coroutine goes on without suspending.
    s->TrySetResult();
    return Task<void>(s);
}
template <class T>
template <class U>
Task<U> Task<T>::FromResult(U value) {
    auto s = std::make_shared<detail::TaskState<U>>();
    s->TrySetResult(std::move(value));
    return Task<U>(s);
}

// The producer side of a task.
template <class T = void>
class TaskCompletionSource {
public:
    // The source and its tasks share one state. Dropping the source without an outcome leaves the
    // task Running and its waiters suspended.
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }

    // U defaults to T so that the requires clause can pick the value form or the void form when
    // the method is called.
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        return state_->TrySetResult(std::move(value));
    }
    template <class U = T>
        requires(std::is_void_v<U>)
    bool TrySetResult() {
        return state_->TrySetResult();
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        // A second completion throws here, where TrySetResult returns false; either way the first
        // outcome stands.
        if (!state_->TrySetResult(std::move(value))) throw std::logic_error("Task already completed");
    }
    template <class U = T>
        requires(std::is_void_v<U>)
    void SetResult() {
        if (!state_->TrySetResult()) throw std::logic_error("Task already completed");
    }
    bool TrySetException(std::exception_ptr error) { return state_->TrySetException(std::move(error)); }
    void SetException(std::exception_ptr error) {
        if (!state_->TrySetException(std::move(error))) throw std::logic_error("Task already completed");
    }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }
    void SetCanceled() {
        if (!state_->TrySetCanceled()) throw std::logic_error("Task already completed");
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace quillon::platform
