#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

namespace quillon::platform {

class Engine;

namespace detail {

struct RoutineCore;
struct TaskPromiseBase;

enum class WaitKind : std::uint8_t { NextFrame, ScaledTime, RealTime, Predicate, Ready };

// One suspended coroutine waiting in the frame loop. Routines carry their core (holding a
// reference) so that a stopped routine is skipped; tasks carry none.
struct WaitEntry {
    std::coroutine_handle<> Handle;
    RoutineCore* Core = nullptr;
    WaitKind Kind = WaitKind::NextFrame;
    std::int64_t Frame = 0;  // frame count when it started waiting
    double WakeAt = 0.0;
    bool (*Poll)(void*) = nullptr;  // predicate kind: ready test; time kinds: early wake (cancelled)
    void* Arg = nullptr;
};

// The wait lists of the frame loop. Lists are reused frame to frame, so a steady state of
// waiting routines allocates nothing.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void WaitFrame(const WaitEntry& entry) {  // next frame, time, predicate
        if (entry.Core) AddCoreRef(entry.Core);
        frameList_.push_back(entry);
    }
    void WaitFixed(WaitEntry entry);       // after the next fixed step
    void WaitEndOfFrame(WaitEntry entry);  // after drawing, this frame
    // Resume in the routine phase (this frame's when still to come).
    void Post(std::coroutine_handle<> handle, RoutineCore* core);

    void RunFrame(std::int64_t frame, double time, double realtime);
    void RunFixed();
    void RunEndOfFrame();
    std::size_t WaitingCount() const;

    // Task frames still suspended; destroyed when the engine goes away.
    void LinkTask(TaskPromiseBase* promise);
    void UnlinkTask(TaskPromiseBase* promise);
    void DestroySuspendedTasks();
    void Clear();

    std::int64_t CurrentFrame() const { return frame_; }
    void SetClock(std::int64_t frame, double time, double realtime) {
        frame_ = frame;
        time_ = time;
        realtime_ = realtime;
    }
    double Time() const { return time_; }
    double Realtime() const { return realtime_; }

private:
    static void AddCoreRef(RoutineCore* core);
    void Add(std::vector<WaitEntry>& list, WaitEntry entry);
    static void Resume(const WaitEntry& entry);
    static void Drop(WaitEntry& entry);
    void RunReady();

    std::vector<WaitEntry> frameList_;
    std::vector<WaitEntry> fixedList_;
    std::vector<WaitEntry> endList_;
    std::vector<WaitEntry> ready_;
    std::vector<WaitEntry> scratch_;
    TaskPromiseBase* tasks_ = nullptr;
    std::int64_t frame_ = 0;
    double time_ = 0.0;
    double realtime_ = 0.0;
};

// The running engine's scheduler, or null outside an engine (kept by Engine).
extern Scheduler* g_currentScheduler;
inline Scheduler* CurrentScheduler() { return g_currentScheduler; }

}  // namespace detail
}  // namespace quillon::platform
