/*
 * Loads a scene described in the "good" fixture content and checks that it enters the build list,
 * becomes the active scene after one frame and has references between its roots wired before
 * Awake. The fixture registers the test component types and points Resources at the fixture folder
 * before the test runs. TearDown puts the content root back, because that root is static state
 * which later tests in the same process would otherwise inherit.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/ContentTestTypes.h"
#include "support/EngineFixture.h"

namespace quillon::testing::content {
namespace {

class SceneLoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Resources::SetContentRoot(FixtureRoot("good"));
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }
};

TEST_F(SceneLoaderTest, ScenesFromJsonLoadThroughTheBuildList) {
    ASSERT_EQ(SceneLoader::RegisterBuildScenes(), 2);
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("scenes/Arena"), 1);

    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    StepFrames(1);
    ASSERT_TRUE(op->IsDone());
    Scene scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.Name(), "Arena");
    EXPECT_EQ(scene.Path(), "scenes/Arena");
    ASSERT_EQ(scene.RootCount(), 3);

    GameObject* gate = GameObject::Find("Gate");
    ASSERT_NE(gate, nullptr);
    auto* door = gate->GetComponent<TestDoor>();
    auto* counter = GameObject::Find("Counters/Main")->GetComponent<TestCounter>();
    EXPECT_TRUE(door->Awoken);
    EXPECT_EQ(door->HingeCounter.Get(), counter);
    EXPECT_EQ(door->HingeAtAwake.Get(), counter->GetTransform());  // another root, wired before Awake
    door->OnOpened.Invoke();
    EXPECT_EQ(counter->Count, 1);

    // This root is authored inactive with a disabled counter, so loading must carry both flags
    // over. It is reached by its index among the roots.
    GameObject* hidden = scene.GetRootGameObjects()[2];
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(hidden->GetComponent<TestCounter>()->Enabled());

    // Loading it again builds fresh objects from the same description.
    SceneManager::LoadScene("Arena");
    StepFrames(1);
    // The counter is looked up afresh because the pointers above belong to the first load. Its
    // count was 1 there, so 0 shows that nothing carried over.
    EXPECT_EQ(GameObject::Find("Counters/Main")->GetComponent<TestCounter>()->Count, 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace quillon::testing::content
