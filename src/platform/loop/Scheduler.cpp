/*
 * Parks suspended coroutines in lists by the phase that wakes them, and resumes them when that
 * phase runs. A pass swaps its list into scratch_ and walks that, so a coroutine that waits again
 * while being resumed lands in the emptied list, not the one being walked. The passes share
 * scratch_, which has to be empty when one starts, so they must run one after another and not
 * nest. An entry with a core owns one reference from the moment it is queued until Drop.
 * Unfinished task frames are kept apart, in a linked list.
 */
#include "platform/loop/Scheduler.h"

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Task.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform::detail {

namespace {
constexpr std::size_t INITIAL_CAPACITY = 1024;
}  // namespace

Scheduler::Scheduler() {
    frameList_.reserve(INITIAL_CAPACITY);
    fixedList_.reserve(INITIAL_CAPACITY);
    endList_.reserve(INITIAL_CAPACITY);
    ready_.reserve(INITIAL_CAPACITY);
    scratch_.reserve(INITIAL_CAPACITY);
}

Scheduler::~Scheduler() { Clear(); }

Scheduler* g_currentScheduler = nullptr;

void Scheduler::AddCoreRef(RoutineCore* core) { core->AddRef(); }

void Scheduler::Add(std::vector<WaitEntry>& list, WaitEntry entry) {
    if (entry.Core) entry.Core->AddRef();
    list.push_back(entry);
}

void Scheduler::WaitFixed(WaitEntry entry) { Add(fixedList_, entry); }
void Scheduler::WaitEndOfFrame(WaitEntry entry) { Add(endList_, entry); }

void Scheduler::Post(std::coroutine_handle<> handle, RoutineCore* core) {
    WaitEntry e;
    e.Handle = handle;
    e.Core = core;
    e.Kind = WaitKind::Ready;
    Add(ready_, e);
}

// Clearing Core makes a second Drop do nothing, as when Clear meets entries in scratch_ that a
// pass has already dropped.
void Scheduler::Drop(WaitEntry& entry) {
    if (entry.Core) entry.Core->Release();
    entry.Core = nullptr;
}

void Scheduler::Resume(const WaitEntry& entry) {
    if (entry.Core) {
        if (entry.Core->IsLive()) entry.Core->Resume(entry.Handle);
    } else {
        entry.Handle.resume();
    }
}

void Scheduler::RunReady() {
    // Completions posted while resuming run in the same phase.
    while (!ready_.empty()) {
        scratch_.swap(ready_);
        for (auto& entry : scratch_) {
            Resume(entry);
            Drop(entry);
        }
        scratch_.clear();
    }
}

void Scheduler::RunFrame(std::int64_t frame, double time, double realtime) {
    // The clock moves first, so coroutines resumed below read this frame's number and times.
    SetClock(frame, time, realtime);
    RunReady();
    scratch_.swap(frameList_);
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        WaitEntry& e = scratch_[i];
        if (e.Core && !e.Core->IsLive()) {
            Drop(e);
            continue;
        }
        bool ready = false;
        // An entry with Frame 10 is not tested in frame 10, so it is ready in frame 11 at the
        // earliest.
        if (e.Frame < frame) {
            switch (e.Kind) {
                case WaitKind::NextFrame:
                case WaitKind::Ready: ready = true; break;
                case WaitKind::ScaledTime: ready = time >= e.WakeAt; break;
                case WaitKind::RealTime: ready = realtime >= e.WakeAt; break;
                case WaitKind::Predicate:
                    if (!RunGuarded([&e] { return std::string(e.Core ? e.Core->OwnerTypeName() : "Task") + ": wait condition failed"; },
                                    [&] { ready = e.Poll(e.Arg); })) {
                        if (e.Core) e.Core->Stop();
                        Drop(e);
                        continue;
                    }
                    break;
            }
            // For a timed wait Poll is the early way out: with WakeAt 12.5 at time 12.0, a true
            // Poll still makes it ready.
            if (!ready && e.Poll && e.Kind != WaitKind::Predicate) ready = e.Poll(e.Arg);
        }
        if (ready) {
            Resume(e);
            Drop(e);
        } else {
            // The entry takes its reference along: neither AddRef nor Drop here, so the count
            // stays right.
            frameList_.push_back(e);
        }
    }
    scratch_.clear();
    // Completions posted by the coroutines resumed above still run in this frame.
    RunReady();
}

void Scheduler::RunFixed() {
    scratch_.swap(fixedList_);
    for (auto& e : scratch_) {
        Resume(e);
        Drop(e);
    }
    scratch_.clear();
}

void Scheduler::RunEndOfFrame() {
    scratch_.swap(endList_);
    for (auto& e : scratch_) {
        Resume(e);
        Drop(e);
    }
    scratch_.clear();
}

std::size_t Scheduler::WaitingCount() const {
    return frameList_.size() + fixedList_.size() + endList_.size() + ready_.size();
}

void Scheduler::LinkTask(TaskPromiseBase* promise) {
    promise->Prev = nullptr;
    promise->Next = tasks_;
    if (tasks_) tasks_->Prev = promise;
    tasks_ = promise;
    promise->Owner = this;
}

void Scheduler::UnlinkTask(TaskPromiseBase* promise) {
    if (promise->Owner != this) return;
    if (promise->Prev) promise->Prev->Next = promise->Next;
    else tasks_ = promise->Next;
    if (promise->Next) promise->Next->Prev = promise->Prev;
    promise->Prev = promise->Next = nullptr;
    promise->Owner = nullptr;
}

void Scheduler::DestroySuspendedTasks() {
    while (tasks_) {
        TaskPromiseBase* p = tasks_;
        // Unlinking clears Owner, so the promise destructor run by destroy() leaves the list
        // alone. The head is read afresh each round because destroying one frame may unlink
        // others.
        UnlinkTask(p);
        p->Frame.destroy();
    }
}

// Gives back the references without resuming or destroying any coroutine.
void Scheduler::Clear() {
    for (auto* list : {&frameList_, &fixedList_, &endList_, &ready_, &scratch_}) {
        for (auto& e : *list) Drop(e);
        list->clear();
    }
}

}  // namespace quillon::platform::detail
