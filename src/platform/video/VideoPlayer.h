#pragma once

#include <memory>
#include <string>

#include "platform/object/Behaviour.h"
#include "platform/reactive/Event.h"
#include "platform/video/VideoClip.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class VideoSource { VideoClip, Url };

// Plays a video in the sense of time only: preparation finishes on the next frame, the time
// runs on real time at PlaybackSpeed, and the end raises LoopPointReached. A clip asset reports
// its authored length; a URL (a file shipped with the game) reports UrlLength.
class VideoPlayer : public Behaviour {
    QUILLON_COMPONENT(VideoPlayer)

public:
    static void Reflect(Reflection<VideoPlayer>& r);
    static constexpr double DEFAULT_LENGTH = 1.0;

    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);

    VideoSource Source() const { return source_; }
    const std::string& Url() const { return url_; }
    // A file path (optionally "file://"), or a remote address that is not checked.
    void SetUrl(std::string url);
    const std::shared_ptr<VideoClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<VideoClip> clip);

    // Starts preparing; PrepareCompleted (or ErrorReceived) follows on the next frame.
    void Prepare();
    bool IsPrepared() const { return prepared_; }
    // Prepares first when needed; a paused video goes on.
    void Play();
    void Pause();
    // Stops, rewinds and releases the preparation.
    void Stop();
    bool IsPlaying() const { return playRequested_ && !paused_; }
    bool IsPaused() const { return paused_; }

    double Length() const { return prepared_ ? length_ : 0.0; }
    double Time() const { return time_; }
    void SetTime(double seconds);

    bool IsLooping = false;
    bool PlayOnAwake = true;
    bool WaitForFirstFrame = true;
    bool SkipOnDrop = true;
    float PlaybackSpeed = 1.0f;
    double UrlLength = DEFAULT_LENGTH;

    Event<VideoPlayer&> PrepareCompleted;
    Event<VideoPlayer&> Started;
    Event<VideoPlayer&> LoopPointReached;
    Event<VideoPlayer&, const std::string&> ErrorReceived;

    // Moves playback on by `seconds` of real time (Update does it).
    void Advance(double seconds);
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unprepare();
    void FinishPreparing();
    void Fail(const std::string& message);

    VideoSource source_ = VideoSource::VideoClip;
    std::string url_;
    std::shared_ptr<VideoClip> clip_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool started_ = false;
    bool paused_ = false;
    double length_ = 0.0;
    double time_ = 0.0;
};

}  // namespace quillon::platform
