/*
 * Runs a WaveSpawner on simulated time and checks when, where and in which order enemies appear,
 * and when the wave counts as cleared. Enemy kinds are small templates built in SetUp and owned by
 * the fixture, while the spawner gets raw pointers to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatTestSupport.h"
#include "combat/enemies/Enemy.h"
#include "combat/world/WaveSpawner.h"
#include "platform/content/Template.h"
#include "platform/math/VectorMath.h"

namespace quillon::testing {
namespace {

class WaveSpawnerTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        grunt = MakeKind("Grunt");
        archer = MakeKind("Archer");
    }
    // Runs before the fixture's members are destroyed, so the scene is shut down while the
    // templates still exist.
    void TearDown() override { Shutdown(); }
    static std::unique_ptr<platform::Template> MakeKind(const std::string& name) {
        auto root = platform::GameObject::CreateTemplate(name);
        root->SetTag("Enemy");
        root->AddComponent<Enemy>()->Name = name;
        return platform::Template::FromRoot(std::move(root), name);
    }
    WaveSpawner* MakeSpawner(int count) {
        auto* go = Make("Spawner");
        // Kept inactive until the fields are filled in, so that the spawner starts with these
        // values and not its defaults.
        go->SetActive(false);
        auto* s = go->AddComponent<WaveSpawner>();
        // The null in the middle must be skipped without taking a turn.
        s->Enemies = {grunt.get(), nullptr, archer.get()};
        s->Count = count;
        s->Interval = 0.5f;
        s->Radius = 10.0f;
        s->StartDelay = 1.0f;
        go->SetActive(true);
        return s;
    }
    std::unique_ptr<platform::Template> grunt, archer;
};

TEST_F(WaveSpawnerTest, SpawnsTheKindsInTurnOnARingAndReportsTheClearedWave) {
    WaveSpawner* s = MakeSpawner(4);
    std::vector<Enemy*> spawned;
    s->OnEnemySpawned.Subscribe([&](Enemy* e) { spawned.push_back(e); });
    int cleared = 0;
    s->OnWaveCleared.AddListener([&] { ++cleared; });
    StepSeconds(0.9);
    EXPECT_TRUE(spawned.empty()) << "it waits StartDelay";
    // Spawns fall at about 1.0, 1.5, 2.0 and 2.5 s, so all four are there at 2.6 s.
    StepSeconds(1.7);
    ASSERT_EQ(spawned.size(), 4u);
    const char* kinds[] = {"Grunt", "Archer", "Grunt", "Archer"};
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        EXPECT_EQ(spawned[i]->Name, kinds[i]);
        EXPECT_NEAR(platform::VectorMath::Magnitude(spawned[i]->GetTransform()->Position()), 10.0f, 1e-3f);
    }
    // Four enemies share the circle in steps of 360 / 4 = 90 degrees, starting at +z.
    EXPECT_NEAR(spawned[0]->GetTransform()->Position().z, 10.0f, 1e-3f) << "the first straight ahead";
    EXPECT_NEAR(spawned[1]->GetTransform()->Position().x, 10.0f, 1e-3f) << "a quarter turn on";
    for (std::size_t i = 0; i < spawned.size(); ++i) platform::Destroy(spawned[i]->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(s->Alive(), 0);
    EXPECT_EQ(cleared, 1);
}

TEST_F(WaveSpawnerTest, WithoutEnemyTemplatesItSaysSoAndSpawnsNothing) {
    auto* s = MakeWith<WaveSpawner>("Empty");
    // Leaves the explicit SpawnWave call as the single attempt.
    s->SpawnOnStart = false;
    // A list holding just null counts as having no templates.
    s->Enemies = {nullptr};
    s->SpawnWave();
    StepSeconds(2.0);
    EXPECT_EQ(s->Spawned(), 0);
    EXPECT_TRUE(Logs().Contains(platform::LogLevel::Error, "has no enemy templates; no wave is spawned"));
}

}  // namespace
}  // namespace quillon::testing
