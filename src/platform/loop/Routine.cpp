/*
 * Drives a started coroutine step by step and tears it down once. Resume runs the innermost frame
 * until it suspends; if the outermost frame has finished or a stop was requested, Terminate
 * destroys the frames, leaves the owner's list and posts the waiting coroutines to the scheduler.
 * The core is reference counted, so handles can outlive the frames.
 */
#include "platform/loop/Routine.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/object/Behaviour.h"
#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {
namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::unhandled_exception() noexcept {
    // A nested routine keeps its error for the awaiting coroutine, where await_resume rethrows it;
    // without a parent it is logged here.
    if (Parent) {
        Error = std::current_exception();
        return;
    }
    Log::Exception(fmt::format("{}: routine failed: {}", Core ? Core->OwnerTypeName() : "Routine",
                               DescribeException(std::current_exception())));
}

const char* RoutineCore::OwnerTypeName() const { return Owner ? Owner->GetType().Name.c_str() : "Routine"; }

void RoutineCore::Resume(std::coroutine_handle<> handle) {
    if (!IsLive() || Running) return;
    AddRef();
    Running = true;
    handle.resume();
    Running = false;
    if (Done || StopRequested) Terminate();
    Release();
}

void RoutineCore::Stop() {
    if (Terminated) return;
    StopRequested = true;
    // A frame can't be destroyed in mid-step, so for a running routine Resume terminates after the
    // step.
    if (!Running) Terminate();
}

void RoutineCore::Terminate() {
    if (Terminated) return;
    Terminated = true;
    // Otherwise dropping the owner's reference could free this core before its waiters are posted.
    AddRef();
    // Destroying the outermost frame destroys the nested ones and every local (RAII releases).
    if (Root) {
        auto root = Root;
        Root = {};
        root.destroy();
    }
    if (Owner) {
        auto& list = Owner->routines_;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) {
            list.erase(it);
            Release();  // the owner's reference
        }
        Owner = nullptr;
    }
    auto waiters = std::move(Waiters);
    Waiters.clear();
    Scheduler* s = CurrentScheduler();
    for (CompletionWaiter* w : waiters) {
        static_cast<RoutineHandle::Awaiter*>(w)->Registered = false;
        if (s) s->Post(w->Handle, w->Core);
    }
    Release();
}

}  // namespace detail

RoutineHandle::Awaiter::~Awaiter() {
    if (Target) {
        // The waiting frame died first: leaving the list keeps Terminate from touching a destroyed
        // awaiter.
        if (Registered) std::erase(Target->Waiters, static_cast<detail::CompletionWaiter*>(this));
        Target->Release();
    }
}

}  // namespace quillon::platform
