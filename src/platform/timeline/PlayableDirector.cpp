/*
 * Drives a timeline by moving a clock and announcing the markers it passes. Play builds a
 * time-sorted index of the markers and marks the graph valid. Update then feeds frame time to
 * Advance, which moves the clock, applies the wrap mode and hands the covered interval to
 * Announce, which calls Notify for each marker in it. Handlers may call back into the director at
 * any of these points, so each change of play state or jump in time raises generation_, and a step
 * that sees a new value gives up its remaining work.
 */
#include "platform/timeline/PlayableDirector.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <numeric>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {
namespace {

// The most loops of a looping timeline worked through in one step.
constexpr int MAX_LOOPS_PER_STEP = 16;

}  // namespace

// Copies the settings only. The copy starts without a graph, receivers or event handlers, and its
// clock stands at InitialTime even if the source is in mid-play.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Behaviour(other),
      InitialTime(other.InitialTime),
      PlayOnAwake(other.PlayOnAwake),
      asset_(other.asset_),
      time_(other.InitialTime),
      wrap_(other.wrap_),
      updateMode_(other.updateMode_) {}

// Setting the same asset again leaves playback running. Otherwise Stop comes before the swap,
// because order_ holds indices into the old asset's markers and OnStopped handlers should still
// see the old asset.
void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
    if (asset == asset_) return;
    if (graphValid_) Stop();
    asset_ = std::move(asset);
}

void PlayableDirector::Play() {
    if (!asset_) {
        Log::Warning(fmt::format("PlayableDirector '{}' has no timeline to play",
                                 GetGameObject() ? GetGameObject()->Name() : ""));
        return;
    }
    // A paused graph skips this block and continues from time_ with the order it already has.
    if (!graphValid_) {
        order_.resize(asset_->Markers.size());
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        // The sort is stable, so markers with equal times fire in authored order: times 1.0, 0.5,
        // 1.0 give the order 1, 0, 2.
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            return asset_->Markers[a].Time < asset_->Markers[b].Time;
        });
        graphValid_ = true;
        // Lets the first Advance include a marker lying exactly at the start time, which the open
        // lower bound would otherwise skip.
        fresh_ = true;
        if (!timeSet_) time_ = InitialTime;
        timeSet_ = false;
    }
    if (state_ == PlayState::Playing) return;
    state_ = PlayState::Playing;
    ++generation_;
    OnPlayed.Invoke(*this);
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    SetPlayableAsset(std::move(asset));
    Play();
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset, DirectorWrapMode mode) {
    wrap_ = mode;
    Play(std::move(asset));
}

void PlayableDirector::Pause() {
    if (!graphValid_ || state_ == PlayState::Paused) return;
    state_ = PlayState::Paused;
    ++generation_;
    OnPaused.Invoke(*this);
}

// Unlike Play, this needs an existing graph and does not raise OnPlayed.
void PlayableDirector::Resume() {
    if (!graphValid_ || state_ == PlayState::Playing) return;
    state_ = PlayState::Playing;
    ++generation_;
}

// The state is reset before OnStopped is raised, so a handler may call Play again. Without a graph
// nothing happens and no event is raised.
void PlayableDirector::Stop() {
    if (!graphValid_) return;
    graphValid_ = false;
    state_ = PlayState::Paused;
    time_ = InitialTime;
    ++generation_;
    OnStopped.Invoke(*this);
}

void PlayableDirector::SetTime(double seconds) {
    time_ = seconds;
    // Only a time set without a graph is kept for the next Play; with a graph the clock has
    // already moved.
    timeSet_ = !graphValid_;
    fresh_ = false;
    ++generation_;
}

bool PlayableDirector::IsDone() const {
    if (!graphValid_) return true;
    return wrap_ != DirectorWrapMode::Loop && time_ >= Duration();
}

void PlayableDirector::AddNotificationReceiver(INotificationReceiver* receiver) {
    if (!receiver) return;
    for (auto& r : receivers_) {
        if (r.Get() == receiver) return;
    }
    Ref<INotificationReceiver> ref(receiver);
    if (!ref) {
        Log::Error("PlayableDirector.AddNotificationReceiver: the receiver must be a component");
        return;
    }
    receivers_.push_back(std::move(ref));
}

void PlayableDirector::RemoveNotificationReceiver(INotificationReceiver* receiver) {
    // Dead references are dropped along the way, so a null argument just prunes the list.
    std::erase_if(receivers_, [&](const Ref<INotificationReceiver>& r) { return !r || r.Get() == receiver; });
}

void PlayableDirector::Notify(const Marker& marker) {
    // Targets are gathered before any call, so receivers may add or remove others meanwhile. One
    // that is both on the object and in the list is called once.
    std::vector<Ref<INotificationReceiver>> targets;
    if (GameObject* go = GetGameObject()) {
        for (auto& c : go->Components()) {
            if (auto* r = dynamic_cast<INotificationReceiver*>(c.get())) targets.emplace_back(r);
        }
    }
    for (auto& r : receivers_) {
        if (r && std::find(targets.begin(), targets.end(), r) == targets.end()) targets.push_back(r);
    }
    const Marker copy = marker;  // the asset may be swapped by a receiver
    for (auto& ref : targets) {
        INotificationReceiver* r = ref.Get();
        // An earlier receiver may have destroyed this one.
        if (!r) continue;
        Engine::RunComponentCall(dynamic_cast<Component*>(r), "OnNotify", [&] { r->OnNotify(*this, copy); });
    }
    Engine::RunComponentCall(this, "OnNotification", [&] { OnNotification.Invoke(*this, copy); });
}

void PlayableDirector::Announce(double from, double to, bool includeStart, unsigned generation) {
    if (!asset_) return;
    const auto keep = asset_;
    for (std::size_t i : order_) {
        // The marker list may have shrunk since Play built order_.
        if (i >= keep->Markers.size()) continue;
        const double at = keep->Markers[i].Time;
        if ((includeStart ? at >= from : at > from) && at <= to) {
            Notify(keep->Markers[i]);
            if (generation_ != generation || !graphValid_) return;
        }
    }
}

void PlayableDirector::Advance(double seconds) {
    if (!graphValid_ || state_ != PlayState::Playing || seconds < 0) return;
    const unsigned generation = generation_;
    const double duration = Duration();
    const bool fresh = fresh_;
    fresh_ = false;
    const double before = time_;
    double after = before + seconds;
    switch (wrap_) {
        case DirectorWrapMode::Loop: {
            if (duration <= 0) {
                time_ = 0;
                return;
            }
            // The clock is set before announcing, so receivers read the new time and a SetTime or
            // Stop of theirs is not overwritten. With duration 1.5, a step of 0.5 from 1.25 gives
            // time 0.25 and announces 1.25 to 1.5, then 0 to 0.25.
            time_ = after >= duration ? std::fmod(after, duration) : after;
            Announce(before, std::min(after, duration), fresh, generation);
            int loops = 0;
            while (after >= duration && generation_ == generation && loops++ < MAX_LOOPS_PER_STEP) {
                after -= duration;
                // Each time round, the markers from the start on fire again.
                Announce(0.0, std::min(after, duration), true, generation);
                if (after < duration) break;
            }
            return;
        }
        case DirectorWrapMode::Hold:
            // Stops at the end, but a time already past it stays put: with duration 2 and time 3
            // the result is 3, not 2.
            time_ = std::min(after, std::max(duration, before));
            Announce(before, time_, fresh, generation);
            return;
        case DirectorWrapMode::None:
            time_ = std::min(after, std::max(duration, before));
            Announce(before, time_, fresh, generation);
            // Skipped if a receiver paused, stopped or moved the director during the
            // announcements.
            if (generation_ == generation && graphValid_ && time_ >= duration) Finish();
            return;
    }
}

void PlayableDirector::Finish() {
    graphValid_ = false;
    state_ = PlayState::Paused;
    time_ = InitialTime;
    ++generation_;
    OnStopped.Invoke(*this);
}

void PlayableDirector::Update() {
    switch (updateMode_) {
        case DirectorUpdateMode::GameTime: Advance(Time::DeltaTime()); break;
        case DirectorUpdateMode::UnscaledGameTime:
        case DirectorUpdateMode::DSPClock: Advance(Time::UnscaledDeltaTime()); break;
        case DirectorUpdateMode::Manual: break;
    }
}

void PlayableDirector::OnEnable() {
    // Runs on each enable, and since OnDisable stops playback, re-enabling starts the timeline
    // afresh.
    if (PlayOnAwake && asset_ && !graphValid_) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

QUILLON_ENUM_NAMES(DirectorWrapMode, Hold, Loop, None)
QUILLON_ENUM_NAMES(DirectorUpdateMode, DSPClock, GameTime, UnscaledGameTime, Manual)

void PlayableDirector::Reflect(Reflection<PlayableDirector>& r) {
    r.Property("PlayableAsset", &PlayableDirector::PlayableAsset, &PlayableDirector::SetPlayableAsset)
        .Field("PlayOnAwake", &PlayableDirector::PlayOnAwake)
        .Property("ExtrapolationMode", &PlayableDirector::ExtrapolationMode, &PlayableDirector::SetExtrapolationMode)
        .Property("TimeUpdateMode", &PlayableDirector::TimeUpdateMode, &PlayableDirector::SetTimeUpdateMode)
        .Field("InitialTime", &PlayableDirector::InitialTime)
        .Method("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play))
        .Method("Pause", &PlayableDirector::Pause)
        .Method("Resume", &PlayableDirector::Resume)
        .Method("Stop", &PlayableDirector::Stop);
}

}  // namespace quillon::platform
