#pragma once

#include <memory>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Plays clips in the sense of time only: a playing clip's position advances on real time at
// the pitch and a clip that does not loop stops at its end. One-shots play alongside the clip.
// Like any sound, playback ignores the game's time scale; AudioListener's pause holds it.
class AudioSource : public Behaviour {
    QUILLON_COMPONENT(AudioSource)

public:
    static void Reflect(Reflection<AudioSource>& r);
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Plays the clip from the start (a playing clip starts over), or from a time set since the
    // last start.
    void Play();
    void PlayDelayed(float delaySeconds);
    // The clip once more, alongside whatever plays; volumeScale multiplies the volume.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // The clip or a one-shot is playing (a paused source is not).
    bool IsPlaying() const;
    int ActiveOneShotCount() const { return static_cast<int>(oneShots_.size()); }

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to [-3, 3]
    // Seconds into the clip.
    float Time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    bool Loop = false;
    bool Mute = false;
    bool PlayOnAwake = true;
    bool IgnoreListenerPause = false;
    float SpatialBlend = 0.0f;
    int Priority = 128;
    std::shared_ptr<AudioMixerGroup> OutputAudioMixerGroup;

    // What the clip would sound at: volume x listener volume, 0 when muted.
    float EffectiveVolume() const;

    // A temporary object at `position` that plays the clip once and then destroys itself.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1.0f);

    // Moves playback on by `seconds` of real time (Update does it).
    void Advance(double seconds);
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> Clip;
        double Time = 0.0;
        float VolumeScale = 1.0f;
    };
    void Start();
    bool CanPlay(const char* call) const;

    std::shared_ptr<AudioClip> clip_;
    std::vector<OneShot> oneShots_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    double time_ = 0.0;
    double delay_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool offsetPending_ = false;  // SetTime since the last start: the next Play starts there
    bool destroyWhenDone_ = false;  // the temporary object of PlayClipAtPoint
};

}  // namespace quillon::platform
