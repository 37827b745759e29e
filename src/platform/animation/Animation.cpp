/*
 * Plays one named clip at a time by moving a clock through it and firing the events the clock
 * passes. Play picks a clip and hands it to Start, then Update feeds scaled frame time to Advance,
 * which fires events and applies the wrap mode. Event receivers may call back into the component,
 * so Start and Stop raise generation_, and Advance compares it to learn that its step is out of
 * date. fresh_ marks a position just set, whose own events are still due.
 */
#include "platform/animation/Animation.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Copies the settings and shares the clips, but no playback state: the copy starts out stopped,
// whatever the source is playing.
Animation::Animation(const Animation& other)
    : Behaviour(other),
      PlayAutomatically(other.PlayAutomatically),
      Speed(other.Speed),
      clips_(other.clips_),
      clip_(other.clip_),
      wrapMode_(other.wrapMode_) {}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Error(fmt::format("Animation.AddClip: no clip given for '{}'", name));
        return;
    }
    // Sorts the shared clip itself, since events fire in list order.
    clip->SortEvents();
    for (auto& named : clips_) {
        if (named.Name == name) {
            // Playback holds its own pointer, so replacing the clip under the playing name doesn't
            // change what is playing now.
            named.Clip = std::move(clip);
            return;
        }
    }
    clips_.push_back(Named{std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(clips_, [&](const Named& n) { return n.Name == name; });
    if (playing_ && playingName_ == name) Stop();
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    const Named* n = Find(name);
    return n ? n->Clip : nullptr;
}

const Animation::Named* Animation::Find(std::string_view name) const {
    for (const auto& n : clips_) {
        if (n.Name == name) return &n;
    }
    return nullptr;
}

void Animation::Start(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    // The same name with a different clip does restart, so a replaced clip takes effect on the
    // next Play.
    if (playing_ && playingName_ == name && playingClip_ == clip) return;
    clip->SortEvents();
    playingClip_ = std::move(clip);
    playingName_ = name;
    playing_ = true;
    fresh_ = true;
    time_ = 0.0;
    ++generation_;
}

bool Animation::Play() {
    if (!clip_) return false;
    for (const auto& n : clips_) {
        // Matched by pointer, so the playing name is the one the clip was added under; a default
        // clip that was never added plays under its own name.
        if (n.Clip == clip_) {
            Start(n.Name, clip_);
            return true;
        }
    }
    Start(clip_->Name(), clip_);
    return true;
}

bool Animation::Play(std::string_view name) {
    const Named* n = Find(name);
    if (!n) {
        Log::Warning(fmt::format("The animation state '{}' could not be played because it couldn't be found on '{}'",
                                 name, GetGameObject() ? GetGameObject()->Name() : ""));
        return false;
    }
    Start(n->Name, n->Clip);
    return true;
}

// The name and clip of the last playback stay set, so PlayingClipName still answers after a stop.
void Animation::Stop() {
    playing_ = false;
    time_ = 0.0;
    ++generation_;
}

void Animation::Stop(std::string_view name) {
    if (playing_ && playingName_ == name) Stop();
}

// Leaves generation_ alone: when an event calls this, the remaining events of the step still fire,
// and the next step starts from 0.
void Animation::Rewind() {
    time_ = 0.0;
    fresh_ = true;
}

// The clip's own mode wins over the component's, and the clip's Loop flag decides when both are
// Default.
WrapMode Animation::EffectiveWrap(const AnimationClip& clip) const {
    if (clip.Wrap != WrapMode::Default) return clip.Wrap;
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    return clip.Loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Update() { Advance(Time::DeltaTime()); }

void Animation::Advance(float deltaSeconds) {
    if (!playing_ || !playingClip_) return;
    // Holds the clip for the whole step, as a receiver may start another one.
    const auto clip = playingClip_;
    const WrapMode wrap = EffectiveWrap(*clip);
    const double length = std::max(0.0f, clip->Length);
    const double before = time_;
    const double after = before + static_cast<double>(deltaSeconds) * Speed;
    const bool fresh = fresh_;
    fresh_ = false;
    // Stored before events fire, so that a time set by a receiver isn't overwritten. A looping
    // clip's time is not wrapped: 2.0 in a 0.8 second clip is its third cycle.
    time_ = after;
    const unsigned generation = generation_;
    if (GameObject* go = GetGameObject(); go && after >= before) {
        // Events fire on the way forward; a ping-pong clip fires them on its forward passes only.
        const bool repeats = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
        double from = before;
        double to = after;
        // With length 0.8, a step from 0.7 to 0.9 fires events up to 0.8 and ignores those
        // authored later.
        if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever) to = std::min(to, length);
        if (to >= from) {
            FireClipEvents(*go, *clip, from, to, fresh, repeats, eventWarned_,
                           [&] { return generation_ == generation && !IsDestroyRequested(); });
        }
        // A receiver has started or stopped playback, and the ending below would overwrite its
        // result.
        if (generation_ != generation) return;
    }
    if (wrap == WrapMode::Once && time_ >= length) {
        playing_ = false;
        time_ = 0.0;
    } else if (wrap == WrapMode::ClampForever && time_ > length) {
        time_ = length;  // stays playing at the last frame
    }
}

void Animation::OnEnable() {
    // OnDisable stops playback, so enabling again starts the default clip from 0.
    if (PlayAutomatically && clip_ && !playing_) Play();
}

void Animation::OnDisable() { Stop(); }

std::vector<std::shared_ptr<AnimationClip>> Animation::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const Named& n : clips_) out.push_back(n.Clip);
    return out;
}

void Animation::SetClips(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    clips_.clear();
    for (const auto& clip : clips) {
        // Null entries are skipped. Of two clips with the same name the later one stays, in the
        // earlier one's place.
        if (clip) AddClip(clip, clip->Name());
    }
}

void Animation::Reflect(Reflection<Animation>& r) {
    r.Property("Clip", &Animation::Clip, &Animation::SetClip)
        .Property("Clips", &Animation::Clips, &Animation::SetClips)
        .Field("PlayAutomatically", &Animation::PlayAutomatically)
        .Field("Speed", &Animation::Speed)
        .Property("WrapMode", &Animation::GetWrapMode, &Animation::SetWrapMode)
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Method("Rewind", &Animation::Rewind);
}

}  // namespace quillon::platform
