/*
 * Controls playback, applies settings and builds sequences, all by reading and writing the one
 * core that copies of a handle share. Calls that move or start playback return early for a tween
 * inside a sequence, because the sequence drives it. Jumps go through GotoElapsed, which writes
 * the values and runs callbacks, while settings that shape timing are accepted only before the
 * start. Tweens join a sequence by passing CanAdd and then Place, which makes the sequence their
 * parent and records when they start and how long they last.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/tween/TweenManager.h"

namespace quillon::platform {

namespace {

void Run(const std::function<void()>& fn) {
    if (fn) fn();
}

// The core is taken by value, so the coroutine keeps the tween alive while it waits even if every
// handle is dropped.
Task<void> WaitFor(std::shared_ptr<detail::TweenCore> core) {
    // A named awaiter: this compiler destroys a braced temporary awaiter twice.
    TweenCompletionAwaiter awaiter{std::move(core)};
    co_await awaiter;
}

// Settings only take effect before the tween starts playing its values.
bool Unstarted(const detail::TweenCore* c, const char* what) {
    // Having a parent closes the settings too: Place has already stored the tween's length in the
    // sequence, and a later change of delay or loops would not reach it.
    if (!c->Started && !c->Parent) return true;
    Log::Warning(std::string("Tween ") + what + " ignored: the tween has already started or is in a sequence");
    return false;
}

}  // namespace

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0.0f;
    // Also keeps a zero duration away from fmod, which would give NaN.
    if (includeLoops || core_->Duration <= 0.0f) return static_cast<float>(core_->Elapsed);
    // With Duration 2 and 3 loops a completed tween has Elapsed 6, and fmod would give 0; the full
    // 2 is returned instead. Midway, Elapsed 5 gives 1.
    if (core_->Complete) return core_->Duration;
    return static_cast<float>(std::fmod(core_->Elapsed, static_cast<double>(core_->Duration)));
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.0f;
    return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->Duration;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    const float d = Duration(includeLoops);
    // An endless tween has infinite length and an empty one has none, so no share can be computed:
    // both read 0 until complete and 1 afterwards.
    if (!core_ || !(d > 0.0f) || std::isinf(d)) return core_ && core_->Complete ? 1.0f : 0.0f;
    return Elapsed(includeLoops) / d;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (core_->Manager) {
        core_->Manager->Kill(*core_, complete);
    } else {
        core_->MarkKilled(false);
    }
}

void Tween::Pause() {
    if (!IsActive() || !core_->Playing) return;
    core_->Playing = false;
    Run(core_->OnPause);
}

void Tween::Play() {
    if (!IsActive() || core_->Playing || core_->Parent) return;
    // A tween kept alive at its end has nothing left to play forwards; Restart or PlayBackwards
    // gets it moving again.
    if (core_->Complete && !core_->Backwards) return;
    core_->Playing = true;
    Run(core_->OnPlay);
}

void Tween::TogglePause() {
    if (IsPlaying()) {
        Pause();
    } else {
        Play();
    }
}

void Tween::Complete(bool withCallbacks) {
    if (!IsActive() || core_->Parent) return;
    // Callbacks run by the jump may drop the last handle, this one included, so a local share
    // keeps the core alive until the return.
    auto keep = core_;
    // Marks the delay as spent, so that Advance does not wait it out after the jump.
    keep->DelayDone = true;
    keep->DelayElapsed = keep->Delay;
    keep->Backwards = false;
    // Must come before FullDuration is read, since startup can still turn an endless tween of zero
    // length into a single loop.
    if (!keep->EnsureStartup()) {
        Kill();
        return;
    }
    double to = keep->FullDuration();
    if (std::isinf(to)) {
        // Endless: the end of the current loop, and no further.
        const double d = keep->Duration;
        // With Duration 2 and Elapsed 5 this gives floor(2.5) + 1 = 3 loops and a target of 6.
        // Storing 3 in Loops makes the full length finite, so GotoElapsed recognises 6 as the end.
        const double loopsDone = d > 0.0 ? std::floor(keep->Elapsed / d) + 1.0 : 1.0;
        keep->Loops = static_cast<int>(loopsDone);
        to = loopsDone * d;
    }
    keep->GotoElapsed(to, withCallbacks);
}

namespace {

// Puts a tween back at its start (its values too, once it has started); false when that
// killed it, e.g. because a setter reached a destroyed target.
bool BackToStart(detail::TweenCore& core, bool includeDelay) {
    // Before startup no start value has been taken, so there is nothing to write back and only the
    // counters are reset.
    if (core.StartupDone) {
        if (core.IsSequence) {
            core.ResetPlayback();
        } else {
            core.Apply(0, 0.0f);
        }
        if (!core.Active) return false;
    }
    core.Elapsed = 0.0;
    core.CompletedLoops = 0;
    core.Complete = false;
    // Without includeDelay the delay keeps its state, so one that has already been waited out is
    // not waited for again.
    if (includeDelay) {
        core.DelayElapsed = 0.0f;
        core.DelayDone = core.Delay <= 0.0f;
    }
    return true;
}

}  // namespace

void Tween::Restart(bool includeDelay, float changeDelayTo) {
    if (!IsActive() || core_->Parent) return;
    auto keep = core_;
    // Must precede BackToStart, which compares Delay with 0 to decide whether the delay is already
    // done. A negative value, the default, keeps the present delay.
    if (changeDelayTo >= 0.0f) keep->Delay = changeDelayTo;
    if (!BackToStart(*keep, includeDelay)) return;
    keep->Backwards = false;
    if (keep->IsSequence) static_cast<detail::SequenceCore*>(keep.get())->Cursor = -1.0;
    keep->Playing = true;
    Run(keep->OnPlay);
}

void Tween::Rewind(bool includeDelay) {
    if (!IsActive() || core_->Parent) return;
    auto keep = core_;
    if (!BackToStart(*keep, includeDelay)) return;
    keep->Playing = false;
    Run(keep->OnRewind);
}

void Tween::PlayForward() {
    if (!IsActive() || core_->Parent) return;
    // The direction is stored even when the call then returns because the tween is complete.
    core_->Backwards = false;
    if (core_->Complete) return;
    if (!core_->Playing) {
        core_->Playing = true;
        Run(core_->OnPlay);
    }
}

void Tween::PlayBackwards() {
    if (!IsActive() || core_->Parent) return;
    core_->Backwards = true;
    if (core_->Elapsed <= 0.0) return;
    // While Complete stayed set, PlayForward would return early and anything waiting on the tween
    // would take it as finished.
    core_->Complete = false;
    if (!core_->Playing) {
        core_->Playing = true;
        Run(core_->OnPlay);
    }
}

void Tween::Goto(float to, bool andPlay) {
    if (!IsActive() || core_->Parent) return;
    auto keep = core_;
    keep->DelayDone = true;
    keep->DelayElapsed = keep->Delay;
    keep->GotoElapsed(to, true);
    // Reaching the end can kill the tween through AutoKill, and so can a callback.
    if (!keep->Active) return;
    // Set after the jump because GotoElapsed stops a tween that reaches its end; such a tween
    // stays stopped even with andPlay.
    keep->Playing = andPlay && !keep->Complete;
}

// --- settings ---

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) {
        core_->EaseType = ease == Ease::Unset ? DEFAULT_EASE : ease;
        core_->EaseCurve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    SetEase(ease);
    if (IsActive()) {
        core_->Overshoot = overshootOrAmplitude;
        core_->Period = period;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (IsActive()) {
        // EasedAt uses the curve only when this type is set as well. The curve is copied, so later
        // changes to the caller's object do not affect the tween.
        core_->EaseType = Ease::INTERNAL_Custom;
        core_->EaseCurve = std::make_shared<const AnimationCurve>(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (IsActive() && Unstarted(core_.get(), "SetDelay")) {
        core_->Delay = seconds < 0.0f ? 0.0f : seconds;
        core_->DelayElapsed = 0.0f;
        // A delay of 0 counts as done at once, and Advance then goes straight to the values.
        core_->DelayDone = core_->Delay <= 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (IsActive() && Unstarted(core_.get(), "SetLoops")) {
        // Any negative count is stored as -1, meaning endless. 0 becomes 1, as FullDuration would
        // otherwise be 0 whatever the duration.
        core_->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core_->Loop = loopType;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (IsActive()) core_->Unscaled = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (IsActive() && !core_->IsSequence && Unstarted(core_.get(), "SetSpeedBased")) {
        // The number given at creation moves to Speed and is copied back when the setting is
        // turned off. Testing the old flag keeps a repeated call from overwriting Speed.
        if (speedBased && !core_->SpeedBased) core_->Speed = core_->Duration;
        if (!speedBased && core_->SpeedBased) core_->Duration = core_->Speed;
        core_->SpeedBased = speedBased;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (IsActive()) core_->AutoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (IsActive() && !core_->IsSequence && Unstarted(core_.get(), "SetRelative")) core_->Relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (IsActive()) core_->Target = target;
    return *this;
}

Tween& Tween::SetLink(Object* obj) {
    if (IsActive()) {
        core_->Link = obj;
        // The flag is separate from the pointer so that TargetAlive can tell a destroyed object
        // from no link at all.
        core_->HasLink = true;
    }
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<const void> data) {
    if (IsActive()) {
        core_->WeakLink = std::move(data);
        core_->HasWeakLink = true;
    }
    return *this;
}

// The setter and the core's field share one name, so one argument yields both. Setting a callback
// again replaces the earlier one.
#define QUILLON_TWEEN_CALLBACK(Name)                    \
    Tween& Tween::Name(std::function<void()> fn) {      \
        if (IsActive()) core_->Name = std::move(fn);    \
        return *this;                                   \
    }
QUILLON_TWEEN_CALLBACK(OnStart)
QUILLON_TWEEN_CALLBACK(OnPlay)
QUILLON_TWEEN_CALLBACK(OnPause)
QUILLON_TWEEN_CALLBACK(OnUpdate)
QUILLON_TWEEN_CALLBACK(OnStepComplete)
QUILLON_TWEEN_CALLBACK(OnComplete)
QUILLON_TWEEN_CALLBACK(OnKill)
QUILLON_TWEEN_CALLBACK(OnRewind)
#undef QUILLON_TWEEN_CALLBACK

Task<void> Tween::AsyncWaitForCompletion() const { return WaitFor(core_); }

// --- sequences ---

bool Sequence::CanAdd(const Tween& tween) const {
    auto* seq = Seq();
    if (!seq) return false;
    // Startup comes only after the delay, so a sequence still waiting in its delay accepts more
    // items.
    if (seq->StartupDone) {
        Log::Error("Sequence: nothing can be added once the sequence has started");
        return false;
    }
    auto* c = tween.Core();
    if (!c || !c->Active) {
        Log::Error("Sequence: the tween to add is empty or was killed");
        return false;
    }
    if (c == seq) {
        Log::Error("Sequence: a sequence cannot contain itself");
        return false;
    }
    if (c->Parent) {
        Log::Error("Sequence: the tween is already in a sequence");
        return false;
    }
    if (c->Started || c->Elapsed > 0.0) {
        Log::Error("Sequence: the tween has already started");
        return false;
    }
    return true;
}

// Callers must have passed CanAdd first: neither core is checked for null here.
void Sequence::Place(double at, const Tween& tween) {
    auto* seq = Seq();
    auto shared = tween.SharedCore();
    auto* c = shared.get();
    // The length is fixed here, before the tween starts, so it cannot wait for a duration that
    // depends on distance.
    if (c->SpeedBased) {
        Log::Warning("Sequence: a speed-based tween inside a sequence plays its speed as a duration");
        c->SpeedBased = false;
        c->Duration = c->Speed;
    }
    // An infinite length would make the whole sequence endless and leave later items out of reach.
    if (c->Loops < 0) {
        Log::Warning("Sequence: endless loops inside a sequence play once");
        c->Loops = 1;
    }
    c->Parent = seq;
    c->Playing = false;
    if (c->Manager) c->Manager->MarkDirty();
    // A tween with Delay 0.5, Duration 1 and 2 loops has length 2.5; placed at 3, it extends the
    // sequence to 5.5.
    const double length = static_cast<double>(c->Delay) + c->FullDuration();
    // The item holds a share of the core, so the tween lives on without its handle.
    seq->Items.push_back({at, length, std::move(shared), nullptr});
    seq->LastStart = at;
    seq->Extend(at + length);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (CanAdd(tween)) Place(Seq()->Duration, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Place sets LastStart, so joined and prepended tweens count as well, while adding a callback
    // leaves it unchanged.
    if (CanAdd(tween)) Place(Seq()->LastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    if (CanAdd(tween)) Place(atPosition < 0.0f ? 0.0 : atPosition, tween);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (!CanAdd(tween)) return *this;
    auto* seq = Seq();
    // Endless loops are measured as one pass, matching what Place is about to make of them.
    const double length = static_cast<double>(tween.Core()->Delay) +
                          (tween.Core()->Loops < 0 ? tween.Core()->Duration : tween.Core()->FullDuration());
    // Prepending 1 second to a 2-second sequence moves an item from 0 to 1 and the end to 3, which
    // frees 0 to 1 for the new tween.
    for (auto& item : seq->Items) item.StartTime += length;
    seq->Duration += static_cast<float>(length);
    Place(0.0, tween);
    // Place adds at the back, and this moves the new item to the front without disturbing the
    // others. Walk follows list order, not start times, so position decides who writes first.
    std::rotate(seq->Items.begin(), seq->Items.end() - 1, seq->Items.end());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = Seq(); seq && !seq->StartupDone && seconds > 0.0f) seq->Duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = Seq();
    if (!seq || seq->StartupDone || seconds <= 0.0f) return *this;
    for (auto& item : seq->Items) item.StartTime += seconds;
    // Keeps a following Join lined up with the same tween.
    seq->LastStart += seconds;
    seq->Duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A callback is an item of zero length without a nested tween. It sits exactly at the present
    // end, so the duration need not grow.
    if (auto* seq = Seq(); seq && !seq->StartupDone) seq->Items.push_back({seq->Duration, 0.0, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    auto* seq = Seq();
    if (!seq || seq->StartupDone) return *this;
    const double at = atPosition < 0.0f ? 0.0 : atPosition;
    seq->Items.push_back({at, 0.0, nullptr, std::move(callback)});
    // A callback inserted at 5 in a 3-second sequence stretches it to 5, or it would not be
    // reached.
    seq->Extend(at);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    auto* seq = Seq();
    if (!seq || seq->StartupDone) return *this;
    // Goes to the front of the list so that it runs before other items starting at 0.
    seq->Items.insert(seq->Items.begin(), {0.0, 0.0, nullptr, std::move(callback)});
    return *this;
}

}  // namespace quillon::platform
