/*
 * Tracks playback as positions in seconds, without producing sound here. Play and PlayDelayed
 * check that the source is active and then go through Start, which resets the state of the clip;
 * one-shots live in their own list. Update feeds unscaled frame time to Advance, which uses up the
 * delay, moves the clip and the one-shots, and drops what has ended. The source's own pause and
 * the listener's pause both stop Advance before anything moves, so a delay waits too.
 */
#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Copies the settings but no playback state: position, delay, pause and one-shots start fresh, so
// a copy of a playing source is not playing.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      Loop(other.Loop),
      Mute(other.Mute),
      PlayOnAwake(other.PlayOnAwake),
      IgnoreListenerPause(other.IgnoreListenerPause),
      SpatialBlend(other.SpatialBlend),
      Priority(other.Priority),
      OutputAudioMixerGroup(other.OutputAudioMixerGroup),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback undisturbed.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

bool AudioSource::CanPlay(const char* call) const {
    GameObject* go = GetGameObject();
    if (go && Enabled() && go->ActiveInHierarchy()) return true;
    Log::Warning(fmt::format("AudioSource.{}: cannot play a disabled audio source ('{}')", call, go ? go->Name() : ""));
    return false;
}

// A set time at or past the end counts as none: SetTime(5) on a clip of 3 seconds is clamped to 3,
// and the clip then starts at 0.
void AudioSource::Start() {
    if (!clip_) return;
    // From the start, unless a time was set since the last start.
    if (!offsetPending_ || time_ >= clip_->Length) time_ = 0.0;
    offsetPending_ = false;
    playing_ = true;
    paused_ = false;
    delay_ = 0.0;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    Start();
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!CanPlay("PlayDelayed")) return;
    Start();
    // Set after Start, which zeroes the delay.
    delay_ = std::max(0.0f, delaySeconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot was called with no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    oneShots_.push_back(OneShot{std::move(clip), 0.0, volumeScale});
}

void AudioSource::Stop() {
    offsetPending_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    delay_ = 0.0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing, so it cannot hold back a later one-shot.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::IsPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, -3.0f, 3.0f); }

void AudioSource::SetTime(float seconds) {
    const double length = clip_ ? clip_->Length : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
    offsetPending_ = true;
}

float AudioSource::EffectiveVolume() const { return Mute ? 0.0f : volume_ * AudioListener::Volume(); }

void AudioSource::Update() { Advance(Time::UnscaledDeltaTime()); }

void AudioSource::Advance(double seconds) {
    if (paused_ || seconds <= 0) return;
    if (AudioListener::IsPaused() && !IgnoreListenerPause) return;
    double step = seconds;
    // The delay is paid first and the rest of the step goes to the clip: a delay of 0.3 in a step
    // of 0.5 leaves 0.2, which at pitch 2 moves the clip by 0.4.
    if (playing_ && delay_ > 0.0) {
        const double waited = std::min(delay_, step);
        delay_ -= waited;
        step -= waited;
    }
    // The sign of the pitch is dropped: -2 advances like 2, and 0 holds the position.
    const double rate = std::fabs(pitch_);
    if (playing_ && clip_ && delay_ <= 0.0) {
        const double length = clip_->Length;
        time_ += step * rate;
        if (time_ >= length) {
            // The overshoot carries into the next round: 2.3 in a clip of 2 seconds becomes 0.3. A
            // clip of length 0 ends even when looping, as fmod by zero gives no number.
            if (Loop && length > 0.0) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.0;
                offsetPending_ = false;
            }
        }
    }
    // One-shots take the full step, because the delay belongs to the clip alone.
    for (auto& shot : oneShots_) shot.Time += seconds * rate;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.Time >= s.Clip->Length; });
    if (destroyWhenDone_ && !playing_ && oneShots_.empty() && GetGameObject()) Destroy(GetGameObject());
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && clip_) Start();
}

// Disabling forgets the position, so enabling again starts the clip over if PlayOnAwake is set.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip) {
        Log::Warning("AudioSource.PlayClipAtPoint was called with no clip");
        return;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->GetTransform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SpatialBlend = 1.0f;
    // If OnEnable ran when the component was added, it found no clip and started nothing, so
    // playback is started here.
    source->Play();
    source->destroyWhenDone_ = true;
}

void AudioSource::Reflect(Reflection<AudioSource>& r) {
    // Clip, volume and pitch are bound through their setters, so a volume of 2 written this way is
    // clamped to 1.
    r.Property("Clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("Pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Field("Loop", &AudioSource::Loop)
        .Field("Mute", &AudioSource::Mute)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Field("IgnoreListenerPause", &AudioSource::IgnoreListenerPause)
        .Field("SpatialBlend", &AudioSource::SpatialBlend)
        .Field("Priority", &AudioSource::Priority)
        .Field("Output", &AudioSource::OutputAudioMixerGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace quillon::platform
