#pragma once

#include <memory>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/reactive/Event.h"
#include "platform/object/Ref.h"
#include "platform/timeline/TimelineAsset.h"

namespace quillon::platform {

template <class T>
class Reflection;

class PlayableDirector;

enum class PlayState { Paused, Playing };
// Past the end: None stops (the graph goes away), Hold stays on the last frame, Loop starts over.
enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { DSPClock, GameTime, UnscaledGameTime, Manual };

// Receives the markers a director passes. Components on the director's object that implement
// it are found on their own; others are added with AddNotificationReceiver.
class INotificationReceiver {
public:
    virtual ~INotificationReceiver() = default;
    virtual void OnNotify(PlayableDirector& origin, const Marker& marker) = 0;
};

// Plays a TimelineAsset: its time runs on game time (or unscaled), markers are announced as the
// time passes them, and the "graph" is valid from Play until Stop or the end of a None timeline.
class PlayableDirector : public Behaviour {
    QUILLON_COMPONENT(PlayableDirector)

public:
    static void Reflect(Reflection<PlayableDirector>& r);
    PlayableDirector() = default;
    PlayableDirector(const PlayableDirector& other);

    const std::shared_ptr<TimelineAsset>& PlayableAsset() const { return asset_; }
    // A new asset stops what is playing.
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);

    // Starts (or continues a paused timeline) at InitialTime, or at a time set while stopped.
    // Without an asset nothing happens (logged).
    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Play(std::shared_ptr<TimelineAsset> asset, DirectorWrapMode mode);
    void Pause();
    void Resume();
    // Ends playback: the graph goes away and the time returns to InitialTime.
    void Stop();

    double Time() const { return time_; }
    // A jump: markers between the old and the new time are not announced.
    void SetTime(double seconds);
    double Duration() const { return asset_ ? asset_->Duration : 0.0; }
    PlayState State() const { return state_; }
    bool IsGraphValid() const { return graphValid_; }
    // No graph, or a timeline that does not loop and has reached its end.
    bool IsDone() const;

    DirectorWrapMode ExtrapolationMode() const { return wrap_; }
    void SetExtrapolationMode(DirectorWrapMode mode) { wrap_ = mode; }
    DirectorUpdateMode TimeUpdateMode() const { return updateMode_; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { updateMode_ = mode; }
    double InitialTime = 0.0;
    bool PlayOnAwake = true;

    void AddNotificationReceiver(INotificationReceiver* receiver);
    void RemoveNotificationReceiver(INotificationReceiver* receiver);

    Event<PlayableDirector&> OnPlayed;
    Event<PlayableDirector&> OnPaused;
    Event<PlayableDirector&> OnStopped;
    Event<PlayableDirector&, const Marker&> OnNotification;

    // Moves the time on by `seconds`, announcing markers and wrapping (Update does it).
    void Advance(double seconds);
    // Evaluates at the current time (nothing to pose here).
    void Evaluate() {}

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Announce(double from, double to, bool includeStart, unsigned generation);
    void Notify(const Marker& marker);
    void Finish();

    std::shared_ptr<TimelineAsset> asset_;
    std::vector<Ref<INotificationReceiver>> receivers_;
    std::vector<std::size_t> order_;  // marker indices in time order
    double time_ = 0.0;
    PlayState state_ = PlayState::Paused;
    bool graphValid_ = false;
    bool fresh_ = false;
    bool timeSet_ = false;  // a time set while stopped is where the next Play starts
    unsigned generation_ = 0;
    DirectorWrapMode wrap_ = DirectorWrapMode::None;
    DirectorUpdateMode updateMode_ = DirectorUpdateMode::GameTime;
};

}  // namespace quillon::platform
