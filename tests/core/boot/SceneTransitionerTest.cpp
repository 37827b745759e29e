/*
 * Drives scene transitions and checks the order of their steps: cover-in timeline, unloading,
 * additive load, cover-out timeline. The fixture loads Main and Block and adds a transitioner with
 * a director and a probe; a test starts the Transition routine, steps simulated time and looks at
 * the status and the loaded scenes. Build indexes follow the order of registration, so Main is 0,
 * Block 1 and Arena 2. The second test leaves out timelines, the director or a loaded scene and
 * expects the routine to end anyway.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/boot/SceneTransitioner.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/timeline/PlayableDirector.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::GameObject;
using platform::LogLevel;
using platform::PlayableDirector;
using platform::Scene;
using platform::SceneManager;
using platform::TimelineAsset;
using Status = SceneTransitionStatus;

// One step seen by the probe: the status and which scenes were loaded then.
struct Seen {
    Status At;
    bool BlockLoaded;
    bool ArenaLoaded;
    bool operator==(const Seen&) const = default;
};

// Notes every change of the transitioner's status, once per frame, after the routines ran.
class StatusProbe : public platform::Behaviour {
    QUILLON_COMPONENT(StatusProbe)

public:
    platform::Ref<SceneTransitioner> Target;
    std::vector<Seen> Changes;
    void LateUpdate() override {
        // A transitioner that discards itself when done leaves nothing to watch, so the probe
        // stops noting and keeps what it has.
        SceneTransitioner* target = Target.Get();
        if (!target) return;
        Seen now{target->Status, SceneManager::GetSceneByName("Block").IsLoaded(),
                 SceneManager::GetSceneByName("Arena").IsLoaded()};
        // Only the last entry is compared, so frames without a change add nothing, while a state
        // that comes back later is noted again.
        if (Changes.empty() || !(Changes.back() == now)) Changes.push_back(now);
    }
};

class SceneTransitionerTest : public EngineFixture {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("Main", "scenes/Main", [](Scene) {});
        SceneManager::RegisterScene("Block", "scenes/Block", [](Scene) { GameObject::Create("BlockRoot"); });
        SceneManager::RegisterScene("Arena", "scenes/Arena", [](Scene) { GameObject::Create("ArenaRoot"); });
        SceneManager::LoadScene(0);
        SceneManager::LoadScene(1, platform::LoadSceneMode::Additive);
        StepFrames(1);
        GameObject* go = GameObject::Create("Transition");
        go->AddComponent<PlayableDirector>()->PlayOnAwake = false;
        transitioner = go->AddComponent<SceneTransitioner>();
        transitioner->SetBeforeLoad(TimelineAsset::Create("CoverIn", 0.5));
        transitioner->SetAfterLoad(TimelineAsset::Create("CoverOut", 0.25));
        // The probe is made after the frame above, so its first entry falls in the transition and
        // not in the setup.
        probe = GameObject::Create("Probe")->AddComponent<StatusProbe>();
        probe->Target = transitioner;
    }

    SceneTransitioner* transitioner = nullptr;
    StatusProbe* probe = nullptr;
};

TEST_F(SceneTransitionerTest, StatusesFollowTimelinesUnloadsAndTheAdditiveLoad) {
    for (bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "discarded when done" : "kept");
        transitioner->DiscardWhenDone = discard;
        auto handle = transitioner->StartRoutine(transitioner->Transition(2, std::vector<int>{1}));
        // No frame has been stepped yet: the routine runs up to its first wait inside
        // StartRoutine, so the director already has its graph.
        EXPECT_TRUE(transitioner->Director()->IsGraphValid());
        EXPECT_EQ(transitioner->Director()->PlayableAsset()->Name(), "CoverIn");

        // The cover-in timeline runs 0.5 s; nothing is unloaded meanwhile.
        StepSeconds(0.4);
        EXPECT_EQ(transitioner->Status, Status::BeforeLoadTransition);
        EXPECT_TRUE(SceneManager::GetSceneByName("Block").IsLoaded());

        // 1.4 s have then passed in all, enough for 0.5 s of cover-in, 0.25 s of cover-out and the
        // frames the loads take.
        StepSeconds(1.0);
        const std::vector<Seen> expected = {
            {Status::BeforeLoadTransition, true, false},
            {Status::AfterUnloading, false, false},
            {Status::AfterLoading, false, true},
            {Status::AfterLoadTransition, false, true},
        };
        EXPECT_EQ(probe->Changes, expected);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(GameObject::Find("Transition") == nullptr, discard);
        EXPECT_NE(GameObject::Find("ArenaRoot"), nullptr);
        EXPECT_EQ(SceneManager::GetSceneByName("Main").IsLoaded(), true);
        EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
        // The discarding round destroyed the transitioner, so it has to come last.
        if (discard) break;

        // Back the other way for the second round.
        SceneManager::UnloadSceneAsync("Arena");
        SceneManager::LoadScene(1, platform::LoadSceneMode::Additive);
        StepFrames(1);
        // Clearing comes after the frame, in which the probe noted the old status with the swapped
        // scenes.
        probe->Changes.clear();
    }
}

TEST_F(SceneTransitionerTest, MissingUnloadListDirectorOrSceneStillReachesTheEnd) {
    // No unload list, no after-load timeline: the load follows the cover-in timeline.
    transitioner->SetAfterLoad(nullptr);
    auto handle = transitioner->StartRoutine(transitioner->Transition(2));
    StepSeconds(1.0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(transitioner->Status, Status::AfterLoadTransition);
    EXPECT_TRUE(SceneManager::GetSceneByName("Block").IsLoaded());
    EXPECT_TRUE(SceneManager::GetSceneByName("Arena").IsLoaded());

    // Without a director and with a scene index that is not loaded: logged, and no hang.
    GameObject* bare = GameObject::Create("Bare");
    auto* plain = bare->AddComponent<SceneTransitioner>();
    plain->SetBeforeLoad(TimelineAsset::Create("CoverIn", 0.5));
    auto second = plain->StartRoutine(plain->Transition(1, std::vector<int>{7}));
    // Three frames are enough because without a director the 0.5 s timeline is not waited for.
    StepFrames(3);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(plain->Status, Status::AfterLoadTransition);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "has no timeline director"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "scene 7 is not loaded"));
}

}  // namespace
}  // namespace quillon::testing
