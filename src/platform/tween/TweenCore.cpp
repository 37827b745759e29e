/*
 * Moves tweens and sequences through time. Advance spends the delay first and hands the rest of
 * the step to GotoElapsed, which also serves direct jumps: it turns time into a loop and a
 * position within it, has Apply write the values, then runs callbacks and deals with the end. A
 * sequence's Apply walks its items from the last cursor to the new position and drives nested
 * tweens through GotoNested, back into GotoElapsed. Setters and callbacks may kill the tween
 * midway, which is why Active is tested again after them.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform::detail {

namespace {

// The share of a tween's length below its end that still counts as the end.
constexpr double END_ALLOWANCE = 1e-6;

// Loop boundaries passed in one step beyond this many are skipped (tiny loops, long frames).
constexpr int MAX_LOOP_CALLBACKS = 1000;

void Run(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

bool TweenCore::TargetAlive() const {
    // Either link dying is enough, even if the other is still alive.
    if (HasLink && !Link) return false;
    if (HasWeakLink && WeakLink.expired()) return false;
    return true;
}

double TweenCore::FullDuration() const {
    if (Loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(Duration) * Loops;
}

float TweenCore::EasedAt(float position) const {
    // A zero duration counts as finished, so the ease is read at its end.
    const float t = Duration > 0.0f ? position / Duration : 1.0f;
    if (EaseType == Ease::INTERNAL_Custom && EaseCurve) return EaseValue(*EaseCurve, t);
    return EaseValue(EaseType, t, Overshoot, Period);
}

bool TweenCore::EnsureStartup() {
    if (StartupDone) return true;
    if (!TargetAlive()) return false;
    // A failed startup leaves StartupDone false, so a later step can try again.
    if (!Startup()) return false;
    StartupDone = true;
    if (Loops < 0 && Duration <= 0.0f) Loops = 1;  // an endless loop of nothing would never end
    return true;
}

void TweenCore::Advance(float dt) {
    if (!DelayDone) {
        DelayElapsed += dt;
        if (DelayElapsed < Delay) return;
        // Time beyond the delay is not lost: with Delay 1, 0.9 already waited and a step of 0.25,
        // the values advance by 0.15.
        dt = DelayElapsed - Delay;
        DelayElapsed = Delay;
        DelayDone = true;
    }
    GotoElapsed(Backwards ? Elapsed - dt : Elapsed + dt, true);
}

void TweenCore::GotoElapsed(double to, bool callbacks) {
    if (!Active) return;
    if (!TargetAlive()) {
        // A dead target ends the tween silently, without OnKill. A nested tween is only skipped
        // and stays in its sequence.
        if (!Parent) {
            if (Manager) {
                MarkKilled(true);
                Manager->MarkDirty();
            } else {
                MarkKilled(true);
            }
        }
        return;
    }
    if (!EnsureStartup()) return;
    // Going back to the start leaves Started set, so OnStart does not run again on a restart.
    if (!Started) {
        Started = true;
        if (callbacks) Run(OnStart);
        if (!Active) return;
    }
    // With a length of 2, any time from 1.999998 on counts as the end. For endless tweens the
    // length is infinite and the allowance works out as NaN, so neither comparison holds and no
    // end is found.
    const double full = FullDuration();
    if (to < 0.0) to = 0.0;
    // Whole frames that sum to the length end it, though float steps add up a hair short of it.
    if (to > full || to >= full - full * END_ALLOWANCE) to = full;

    const int previousLoops = CompletedLoops;
    bool complete = false;
    int loop = 0;
    float local = 0.0f;
    if (Duration <= 0.0f) {
        // Nothing to play: any step forwards is the end.
        complete = !(Backwards && to <= 0.0);
        loop = complete ? std::max(Loops - 1, 0) : 0;
        CompletedLoops = complete ? Loops : 0;
    } else if (to >= full) {
        // The end belongs to the last loop: with Duration 2 and 3 loops, time 6 is loop 2 at
        // position 2, where dividing would give loop 3 at position 0.
        complete = true;
        loop = Loops - 1;
        local = Duration;
        CompletedLoops = Loops;
    } else {
        // With Duration 2, time 5 is loop 2 at position 1.
        loop = static_cast<int>(std::floor(to / Duration));
        local = static_cast<float>(to - static_cast<double>(loop) * Duration);
        CompletedLoops = loop;
    }
    Elapsed = to;
    Apply(loop, local);
    if (!Active) return;
    // Moving back from the end makes the tween able to complete again.
    if (!complete && Complete) Complete = false;

    if (callbacks) {
        Run(OnUpdate);
        if (!Active) return;
        // The absolute difference also counts loop boundaries crossed while playing backwards.
        const int passed = std::min(std::abs(CompletedLoops - previousLoops), MAX_LOOP_CALLBACKS);
        for (int i = 0; i < passed && Active; ++i) Run(OnStepComplete);
        if (!Active) return;
    }
    if (complete && !Complete) {
        // Set before OnComplete runs, so the callback already sees a finished tween.
        Complete = true;
        Playing = false;
        if (callbacks) Run(OnComplete);
        if (!Active) return;
        // Nested tweens stay alive, because their sequence may loop or play backwards through them
        // again.
        if (AutoKill && !Parent) {
            MarkKilled(false);
            if (Manager) Manager->MarkDirty();
        }
        return;
    }
    // Reaching the start backwards stops the tween without killing it, whatever AutoKill says.
    if (Backwards && to <= 0.0) {
        Playing = false;
        if (callbacks) Run(OnRewind);
    }
}

void TweenCore::GotoNested(double local) {
    // Local time includes the nested tween's delay: with Delay 0.5, local time 2 is 1.5 seconds of
    // play. Within the delay a started tween returns to its start, while one not yet started is
    // left alone so that it does not take its start value too early.
    if (local < Delay) {
        if (StartupDone) GotoElapsed(0.0, true);
        return;
    }
    GotoElapsed(local - Delay, true);
}

void TweenCore::MarkKilled(bool silent) {
    if (!Active) return;
    // Cleared before anything else, so a call made again from OnKill returns at once.
    Active = false;
    Playing = false;
    if (IsSequence) {
        for (auto& item : static_cast<SequenceCore*>(this)->Items) {
            if (item.Nested) item.Nested->MarkKilled(silent);
        }
    }
    if (!silent && OnKill) {
        RunGuarded("Tween OnKill failed", OnKill);
    }
}

void TweenCore::ReleaseFunctions() {
    // A callback can capture a handle to its own tween; clearing it breaks that ownership cycle.
    OnStart = OnPlay = OnPause = OnUpdate = OnStepComplete = OnComplete = OnKill = OnRewind = nullptr;
}

void TweenCore::Detach() {
    // Unlike MarkKilled this runs no OnKill, and nested tweens lose their manager too.
    Manager = nullptr;
    Active = false;
    Playing = false;
    if (IsSequence) {
        for (auto& item : static_cast<SequenceCore*>(this)->Items) {
            if (item.Nested) item.Nested->Detach();
        }
    }
}

// --- sequences ---

void SequenceCore::Extend(double end) {
    if (end > Duration) Duration = static_cast<float>(end);
}

void SequenceCore::Walk(double to, bool callbacks) {
    if (to >= Cursor) {
        for (std::size_t i = 0; i < Items.size() && Active; ++i) {
            Item& item = Items[i];
            if (item.Nested) {
                const double end = item.StartTime + item.Length;
                if (to >= item.StartTime && Cursor < end) {
                    // Clamping lands a tween exactly on its end: for an item from 1 to 3, a step
                    // from 2.9 to 3.4 passes 2. The next step finds the cursor past the end and
                    // skips it.
                    item.Nested->GotoNested(std::clamp(to - item.StartTime, 0.0, item.Length));
                }
            } else if (callbacks && Cursor < item.StartTime && item.StartTime <= to && item.Callback) {
                // The cursor is excluded and the target included, so a callback on the border of
                // two steps runs once.
                item.Callback();
            }
        }
    } else {
        for (std::size_t i = Items.size(); i-- > 0 && Active;) {
            Item& item = Items[i];
            if (item.Nested) {
                const double end = item.StartTime + item.Length;
                // Only nested tweens that have started are taken back; the others have no values
                // to restore.
                if (Cursor >= item.StartTime && to <= end && item.Nested->StartupDone) {
                    item.Nested->GotoNested(std::clamp(to - item.StartTime, 0.0, item.Length));
                }
            } else if (callbacks && to <= item.StartTime && item.StartTime < Cursor && item.Callback) {
                item.Callback();
            }
        }
    }
    Cursor = to;
}

void SequenceCore::ResetPlayback() {
    // Back to the start: nested tweens in reverse order, so the earliest writes last.
    if (Cursor > 0.0) Walk(0.0, false);
    // Below 0 rather than at it, because a callback at time 0 runs only when the cursor is before
    // it.
    Cursor = -1.0;
    CursorLoop = 0;
}

void SequenceCore::Apply(int loop, float position) {
    const bool yoyo = Loop == LoopType::Yoyo;
    if (loop > CursorLoop) {
        // Going from loop 0 to loop 10 plays only loops 8 and 9.
        int from = CursorLoop;
        // Skip whole loops beyond the last two: their effects are overwritten anyway.
        if (loop - from > 2) from = loop - 2;
        for (int l = from; l < loop && Active; ++l) {
            // Each loop left behind is first walked to its own end so its items finish; odd yoyo
            // loops end at 0. Without yoyo the items then return to the start, skipping the
            // sequence's own callbacks.
            Walk(yoyo && (l & 1) ? 0.0 : static_cast<double>(Duration), true);
            if (!yoyo) {
                if (Cursor > 0.0) Walk(0.0, false);
                Cursor = -1.0;
            }
        }
        CursorLoop = loop;
    } else if (loop < CursorLoop) {
        CursorLoop = loop;
    }
    if (!Active) return;
    // Odd yoyo loops run in reverse: with Duration 3, position 1 becomes time 2.
    const double target = yoyo && (loop & 1) ? static_cast<double>(Duration - position) : static_cast<double>(position);
    Walk(target, true);
}

void SequenceCore::ReleaseFunctions() {
    TweenCore::ReleaseFunctions();
    // Nested callbacks are released before the items go, since a handle elsewhere may keep a
    // nested tween alive.
    for (auto& item : Items) {
        if (item.Nested) item.Nested->ReleaseFunctions();
    }
    Items.clear();
}

}  // namespace quillon::platform::detail
