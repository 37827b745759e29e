/*
 * Plays short timelines on a PlayableDirector by stepping engine frames, and checks when markers
 * reach a receiver on the same object. The fixture builds the object, its receiver and a
 * one-second timeline; a test calls Play, steps time and compares the recorded names. The graph
 * counts as valid from Play until the timeline plays out or is stopped, while pausing or holding
 * at the end keeps it valid. Frames last about 1/60 second, so checks on times reached by stepping
 * mostly allow a small tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/timeline/PlayableDirector.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Records what it is told, in order of arrival, so the tests can compare both the set and the
// sequence of markers.
class SignalReceiver : public Behaviour, public INotificationReceiver {
    QUILLON_COMPONENT(SignalReceiver)

public:
    std::vector<std::string> Names;
    std::vector<double> Times;
    bool PauseOnFirst = false;
    void OnNotify(PlayableDirector& origin, const Marker& marker) override {
        Names.push_back(marker.Name);
        Times.push_back(origin.Time());
        // Pauses from inside the callback, while the director may still have markers to deliver in
        // that frame.
        if (PauseOnFirst && Names.size() == 1) origin.Pause();
    }
};

class PlayableDirectorTest : public EngineFixture {
protected:
    PlayableDirectorTest() {
        go = Instantiate([](GameObject& g) {
            g.SetName("Transition");
            // Switched off so that the graph stays invalid until a test calls Play.
            g.AddComponent<PlayableDirector>()->PlayOnAwake = false;
            g.AddComponent<SignalReceiver>();
        });
        director = go->GetComponent<PlayableDirector>();
        receiver = go->GetComponent<SignalReceiver>();
        // Authored out of order on purpose.
        timeline = TimelineAsset::Create("Cover", 1.0, {{0.5, "Mid"}, {0.0, "Start"}, {0.52, "Mid2"}, {1.0, "End"}});
    }
    GameObject* go;
    PlayableDirector* director;
    SignalReceiver* receiver;
    std::shared_ptr<TimelineAsset> timeline;
};

TEST_F(PlayableDirectorTest, GraphIsValidUntilPlayedOutAndMarkersFireOnceInTimeOrder) {
    int played = 0;
    int stopped = 0;
    director->OnPlayed.Add([&](PlayableDirector&) { ++played; });
    director->OnStopped.Add([&](PlayableDirector&) { ++stopped; });
    EXPECT_FALSE(director->IsGraphValid());
    director->Play(timeline);
    EXPECT_TRUE(director->IsGraphValid());
    EXPECT_EQ(director->State(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->Duration(), 1.0);
    int frames = 0;
    // The frame limit makes a graph that never ends fail the count below instead of hanging the
    // run.
    while (director->IsGraphValid() && frames < 1000) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(receiver->Names, (std::vector<std::string>{"Start", "Mid", "Mid2", "End"}));
    // After playing out, the time is back at 0 and the state is Paused, as if never started;
    // IsDone is what tells the two apart.
    EXPECT_EQ(director->State(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    EXPECT_TRUE(director->IsDone());
    EXPECT_EQ(played, 1);
    EXPECT_EQ(stopped, 1);
    // Two more seconds show that the finished timeline neither restarts nor repeats its markers.
    StepSeconds(2.0);
    EXPECT_EQ(receiver->Names.size(), 4u);
}

TEST_F(PlayableDirectorTest, PauseHoldsTimeAndMarkersAndResumeGoesOn) {
    int paused = 0;
    director->OnPaused.Add([&](PlayableDirector&) { ++paused; });
    director->Play(timeline);
    StepSeconds(0.25);
    director->Pause();
    const double held = director->Time();
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(director->Time(), held);
    EXPECT_TRUE(director->IsGraphValid());
    EXPECT_FALSE(director->IsDone());
    EXPECT_EQ(receiver->Names, std::vector<std::string>{"Start"});
    director->Resume();
    // The held 0.25 plus 0.4 gives 0.65, past the markers at 0.5 and 0.52 but short of the end.
    StepSeconds(0.4);
    EXPECT_EQ(receiver->Names, (std::vector<std::string>{"Start", "Mid", "Mid2"}));
    EXPECT_EQ(paused, 1);
    director->Pause();
    // Play without arguments must not rewind a paused timeline, so the time stays near 0.65.
    director->Play();  // continues a paused timeline
    EXPECT_NEAR(director->Time(), 0.65, 0.02);
}

TEST_F(PlayableDirectorTest, ReceiverPausingStopsTheRestOfTheFrame) {
    receiver->PauseOnFirst = true;
    // The markers are 0.01 seconds apart, less than a frame, so B can be due in the frame in which
    // A pauses. It must be kept back and not lost, and arrive in the first frame after Resume.
    director->Play(TimelineAsset::Create("Two", 1.0, {{0.1, "A"}, {0.11, "B"}}));
    StepSeconds(0.5);
    EXPECT_EQ(receiver->Names, std::vector<std::string>{"A"});
    director->Resume();
    StepFrames(1);
    EXPECT_EQ(receiver->Names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PlayableDirectorTest, UpdateModeDecidesWhetherTimeScaleStopsIt) {
    director->Play(timeline);
    Time::SetTimeScale(0.0f);
    // In the default mode a time scale of zero stops the director. Unscaled time then moves it by
    // the full 0.5, and in manual mode stepping frames leaves it where it is.
    StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    director->SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    StepSeconds(0.5);
    EXPECT_NEAR(director->Time(), 0.5, 0.02);
    director->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    StepSeconds(0.5);
    EXPECT_NEAR(director->Time(), 0.5, 0.02);
}

TEST_F(PlayableDirectorTest, HoldStaysValidAtTheEndAndLoopRepeatsMarkers) {
    director->Play(timeline, DirectorWrapMode::Hold);
    StepSeconds(2.0);
    EXPECT_TRUE(director->IsGraphValid());
    EXPECT_TRUE(director->IsDone());
    EXPECT_DOUBLE_EQ(director->Time(), 1.0);
    EXPECT_EQ(receiver->Names.size(), 4u);

    director->Stop();
    EXPECT_FALSE(director->IsGraphValid());
    receiver->Names.clear();
    director->Play(TimelineAsset::Create("Loop", 0.5, {{0.25, "Tick"}}), DirectorWrapMode::Loop);
    // Three full rounds of 0.5 plus 0.1, so Tick fires at 0.25, 0.75 and 1.25 seconds; the next
    // would come at 1.75.
    StepSeconds(1.6);
    EXPECT_EQ(receiver->Names.size(), 3u);
    EXPECT_FALSE(director->IsDone());
    EXPECT_LT(director->Time(), 0.5);
}

TEST_F(PlayableDirectorTest, SetTimeJumpsOverMarkersAndCallbacksHearTheRest) {
    std::vector<std::string> heard;
    director->OnNotification.Add([&](PlayableDirector&, const Marker& m) { heard.push_back(m.Name); });
    director->Play(timeline);
    // No frame has run since Play, so even the marker at 0.0 is still waiting and is jumped over
    // along with Mid.
    director->SetTime(0.51);
    StepSeconds(1.0);
    EXPECT_EQ(receiver->Names, (std::vector<std::string>{"Mid2", "End"}));
    EXPECT_EQ(heard, receiver->Names);
    // The timeline has played out by now, so this starts it again to give the hiding check a valid
    // graph.
    director->Play();
    EXPECT_TRUE(director->IsGraphValid());
    go->SetActive(false);
    EXPECT_FALSE(director->IsGraphValid()) << "hiding the object stops it";
}

TEST_F(PlayableDirectorTest, PlayStartsAtTheInitialTimeOrAtATimeSetWhileStopped) {
    director->InitialTime = 0.5;
    director->Play(timeline);
    EXPECT_DOUBLE_EQ(director->Time(), 0.5);
    director->Stop();
    // A time set while stopped wins over InitialTime at the next Play: 0.9 and not 0.5. The
    // following 0.2 seconds then pass only the End marker.
    director->SetTime(0.9);
    director->Play();
    EXPECT_DOUBLE_EQ(director->Time(), 0.9);
    StepSeconds(0.2);
    EXPECT_EQ(receiver->Names, std::vector<std::string>{"End"});
}

TEST_F(PlayableDirectorTest, PlayWithoutATimelineIsLoggedAndPlayOnAwakeStarts) {
    director->Play();
    EXPECT_FALSE(director->IsGraphValid());
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "has no timeline to play"));
    auto tl = timeline;
    // PlayOnAwake is left at its default here, so assigning the timeline during creation is enough
    // to start it without a call to Play.
    GameObject* other = Instantiate([&](GameObject& g) { g.AddComponent<PlayableDirector>()->SetPlayableAsset(tl); });
    EXPECT_TRUE(other->GetComponent<PlayableDirector>()->IsGraphValid());
}

}  // namespace
