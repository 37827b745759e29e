/*
 * Runs a video as a clock that counts up to a known length and raises events on the way. Play and
 * Prepare only set flags; Advance, driven by Update, finishes the preparation, raises Started,
 * moves the time and handles the end. Changing the source or disabling the player goes through
 * Stop, which drops both the position and the preparation. Handlers may call back into the player,
 * so Advance tests the flags again after raising events.
 */
#include "platform/video/VideoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {
namespace {

// Searching backwards from position 0 matches only at the start of the string. The test is
// case-sensitive.
bool IsRemote(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// Copies settings and source only. Play state, position and event handlers are not carried over.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other),
      IsLooping(other.IsLooping),
      PlayOnAwake(other.PlayOnAwake),
      WaitForFirstFrame(other.WaitForFirstFrame),
      SkipOnDrop(other.SkipOnDrop),
      PlaybackSpeed(other.PlaybackSpeed),
      UrlLength(other.UrlLength),
      source_(other.source_),
      url_(other.url_),
      clip_(other.clip_) {}

void VideoPlayer::SetUrl(std::string url) {
    // Drops the length worked out for the old source. The clip stays stored, but source_ decides
    // which of the two is used.
    Stop();
    url_ = std::move(url);
    source_ = VideoSource::Url;
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    Stop();
    clip_ = std::move(clip);
    source_ = VideoSource::VideoClip;
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    preparing_ = true;
}

void VideoPlayer::Play() {
    // After a pause, Play only resumes: the time is kept and Started is not raised again.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playRequested_) return;
    playRequested_ = true;
    started_ = false;
    if (!prepared_) Prepare();
}

void VideoPlayer::Pause() {
    // Pausing during preparation does not stop it. Started is still raised, but the clock holds.
    if (playRequested_) paused_ = true;
}

void VideoPlayer::Stop() {
    playRequested_ = false;
    started_ = false;
    paused_ = false;
    time_ = 0.0;
    Unprepare();
}

void VideoPlayer::Unprepare() {
    preparing_ = false;
    prepared_ = false;
    length_ = 0.0;
}

// The length is unknown before preparation ends, so any time set until then becomes 0.
void VideoPlayer::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, prepared_ ? length_ : 0.0); }

void VideoPlayer::Fail(const std::string& message) {
    Log::Error(message);
    // The flags are reset before the handlers run, so a handler can call Play and begin a new
    // preparation.
    playRequested_ = false;
    paused_ = false;
    Unprepare();
    ErrorReceived.Invoke(*this, message);
}

void VideoPlayer::FinishPreparing() {
    preparing_ = false;
    const std::string owner = GetGameObject() ? GetGameObject()->Name() : std::string();
    if (source_ == VideoSource::VideoClip) {
        if (!clip_) {
            Fail(fmt::format("VideoPlayer '{}' has no clip to prepare", owner));
            return;
        }
        length_ = clip_->Length > 0 ? clip_->Length : DEFAULT_LENGTH;
    } else {
        if (url_.empty()) {
            Fail(fmt::format("VideoPlayer '{}' has no URL to prepare", owner));
            return;
        }
        if (!IsRemote(url_)) {
            std::string path = url_.rfind("file://", 0) == 0 ? url_.substr(7) : url_;
            std::error_code ec;
            // With the error code overload a file system error does not throw, but ends up as a
            // failed preparation.
            if (!std::filesystem::is_regular_file(path, ec)) {
                Fail(fmt::format("VideoPlayer '{}' cannot read the video file '{}'", owner, path));
                return;
            }
        }
        length_ = UrlLength > 0 ? UrlLength : DEFAULT_LENGTH;
    }
    // Set before the event, so a handler can already use SetTime.
    prepared_ = true;
    PrepareCompleted.Invoke(*this);
}

// Unscaled time keeps the video running at its own pace when game time is slowed or stopped.
void VideoPlayer::Update() { Advance(Time::UnscaledDeltaTime()); }

void VideoPlayer::Advance(double seconds) {
    if (preparing_) {
        FinishPreparing();
        // Preparation may have failed, a handler may have called Stop, or Prepare was called
        // without Play.
        if (!prepared_ || !playRequested_) return;
        started_ = true;
        Started.Invoke(*this);
        if (WaitForFirstFrame) return;  // the first frame shows before the clock runs
    } else if (playRequested_ && prepared_ && !started_) {
        started_ = true;
        Started.Invoke(*this);
    }
    if (!playRequested_ || paused_ || !prepared_ || seconds <= 0) return;
    time_ += seconds * PlaybackSpeed;
    if (time_ < length_) return;
    if (IsLooping) {
        // Keeps the overshoot: at a length of 10, 9.8 plus 0.5 gives 10.3 and continues at 0.3.
        // Passing several loops in one step still raises the event once.
        time_ = length_ > 0 ? std::fmod(time_, length_) : 0.0;
    } else {
        time_ = length_;
        playRequested_ = false;
    }
    LoopPointReached.Invoke(*this);
}

void VideoPlayer::OnEnable() {
    // Applies each time the component is enabled, not just the first.
    if (PlayOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Reflect(Reflection<VideoPlayer>& r) {
    // Both setters select their own source, so when both are set the later one is played.
    r.Property("Clip", &VideoPlayer::Clip, &VideoPlayer::SetClip)
        .Property("Url", &VideoPlayer::Url, &VideoPlayer::SetUrl)
        .Field("IsLooping", &VideoPlayer::IsLooping)
        .Field("PlayOnAwake", &VideoPlayer::PlayOnAwake)
        .Field("WaitForFirstFrame", &VideoPlayer::WaitForFirstFrame)
        .Field("SkipOnDrop", &VideoPlayer::SkipOnDrop)
        .Field("PlaybackSpeed", &VideoPlayer::PlaybackSpeed)
        .Field("UrlLength", &VideoPlayer::UrlLength)
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

}  // namespace quillon::platform
