/*
 * Checks the video player's life cycle: prepare, start, loop, pause, stop, end and error. The
 * fixture's player writes its events as words into one list, so a test can compare both which
 * events came and in what order. Clips are made from a name and a length, and a text file prepares
 * like a video, so the subject is timing and state rather than decoding. Preparation happens on a
 * later frame than the call, so tests step before they look for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video/VideoPlayer.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class VideoPlayerTest : public EngineFixture {
protected:
    VideoPlayerTest() {
        GameObject* go = Instantiate([](GameObject& g) {
            g.SetName("Screen");
            // Turned off inside the set-up callback so that each test chooses when playback
            // begins; the last test leaves the default and sees the player start with its object.
            g.AddComponent<VideoPlayer>()->PlayOnAwake = false;
        });
        player = go->GetComponent<VideoPlayer>();
        player->PrepareCompleted.Add([this](VideoPlayer&) { events.push_back("prepared"); });
        player->Started.Add([this](VideoPlayer&) { events.push_back("started"); });
        player->LoopPointReached.Add([this](VideoPlayer&) { events.push_back("end"); });
        player->ErrorReceived.Add([this](VideoPlayer&, const std::string&) { events.push_back("error"); });
    }
    VideoPlayer* player;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, EndIsReachedAfterTheClipsLengthOnRealTime) {
    struct Case {
        double length;
        double expected;
    };
    // A clip of length 0 plays for DEFAULT_LENGTH instead. Both cases share one player, hence the
    // cleared events here and the restored time scale at the end.
    for (const Case& c : {Case{2.5, 2.5}, Case{0.0, VideoPlayer::DEFAULT_LENGTH}}) {
        events.clear();
        player->SetClip(VideoClip::Create("Intro", c.length));
        player->Play();
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_FALSE(player->IsPrepared());
        StepFrames(1);
        EXPECT_TRUE(player->IsPrepared());
        EXPECT_DOUBLE_EQ(player->Length(), c.expected);
        // With game time stopped, the end can only arrive if the player counts real time. For the
        // 2.5 s clip it still plays after 2.4 s and has ended after 2.6 s.
        Time::SetTimeScale(0.0f);
        StepSeconds(c.expected - 0.1);
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
        StepSeconds(0.2);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "end"}));
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(VideoPlayerTest, LoopingRaisesTheEndEachPassAndPauseHolds) {
    player->SetClip(VideoClip::Create("Loop", 0.5));
    player->IsLooping = true;
    player->Play();
    // A 0.5 s clip passes its end at about 0.5 s and 1.0 s, and the next would be at 1.5 s, so two
    // ends are due.
    StepSeconds(1.3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 2);
    EXPECT_TRUE(player->IsPlaying());
    player->Pause();
    const double held = player->Time();
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(player->Time(), held);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
}

TEST_F(VideoPlayerTest, UrlOfAShippedFileAndAMissingOne) {
    const auto path = std::filesystem::temp_directory_path() / "quillon_video_test.mp4";
    { std::ofstream(path) << "not really a video"; }
    player->SetUrl("file://" + path.string());
    // A URL brings no clip to take a length from, so it is given here; the 0.6 s stepped below
    // passes it.
    player->UrlLength = 0.5;
    player->Prepare();
    StepFrames(1);
    EXPECT_TRUE(player->IsPrepared());
    // Prepare by itself must not start playback, so no "started" may appear yet.
    EXPECT_EQ(events, std::vector<std::string>{"prepared"});
    player->Play();
    StepSeconds(0.6);
    EXPECT_EQ(events.back(), "end");
    std::filesystem::remove(path);

    events.clear();
    // A plain path without the file prefix is accepted too. The missing file gives one error, with
    // neither "prepared" nor "started" before it.
    player->SetUrl((std::filesystem::temp_directory_path() / "quillon_no_such_video.mp4").string());
    player->Play();
    StepFrames(2);
    EXPECT_EQ(events, std::vector<std::string>{"error"});
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "cannot read the video file"));
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWithTheObject) {
    auto clip = VideoClip::Create("Intro", 1.0);
    GameObject* go = Instantiate([&](GameObject& g) { g.AddComponent<VideoPlayer>()->SetClip(clip); });
    auto* p = go->GetComponent<VideoPlayer>();
    EXPECT_TRUE(p->IsPlaying());
    // Deactivating the object also ends playback.
    go->SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
}

}  // namespace
