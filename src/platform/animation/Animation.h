#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/animation/AnimationClip.h"

namespace quillon::platform {

template <class T>
class Reflection;

// The legacy clip player: named clips, one playing at a time on scaled time, with its wrap mode
// and animation events. Nothing is posed.
class Animation : public Behaviour {
    QUILLON_COMPONENT(Animation)

public:
    static void Reflect(Reflection<Animation>& r);
    Animation() = default;
    Animation(const Animation& other);

    // A clip under a name (a name already used is replaced).
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    // Every added clip, in order; setting the list adds each clip under its own name.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;
    void SetClips(const std::vector<std::shared_ptr<AnimationClip>>& clips);

    // The default clip, played by Play() and on enable when PlayAutomatically.
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }

    // Plays the default clip; false when there is none.
    bool Play();
    // Stops the others; a clip already playing is not rewound. False (logged) for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && playingName_ == name; }
    const std::string& PlayingClipName() const { return playingName_; }
    // Seconds into the playing clip.
    float Time() const { return static_cast<float>(time_); }
    void SetTime(float seconds) { time_ = seconds; fresh_ = true; }

    WrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool PlayAutomatically = true;
    float Speed = 1.0f;

    void Advance(float deltaSeconds);
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Named {
        std::string Name;
        std::shared_ptr<AnimationClip> Clip;
    };
    WrapMode EffectiveWrap(const AnimationClip& clip) const;
    const Named* Find(std::string_view name) const;
    void Start(const std::string& name, std::shared_ptr<AnimationClip> clip);

    std::vector<Named> clips_;
    std::shared_ptr<AnimationClip> clip_;
    std::shared_ptr<AnimationClip> playingClip_;
    std::string playingName_;
    bool playing_ = false;
    bool fresh_ = false;
    double time_ = 0.0;
    unsigned generation_ = 0;
    WrapMode wrapMode_ = WrapMode::Default;
    std::set<std::string> eventWarned_;
};

}  // namespace quillon::platform
