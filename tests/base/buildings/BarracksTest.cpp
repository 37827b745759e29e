/*
 * Tests barracks from their definition to the troops they spawn. The fixture builds a definition
 * with one enemy template and three materials, and each test that needs a building creates it in
 * an empty slot. Upgrades reach a barracks in two ways: Upgrade changes the building's own values,
 * while UpgradeInstances are passed on to the upgradable parts of each troop. Takes is put on
 * troops to record what arrives there.
 */
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/buildings/MaterialUpgradeChange.h"
#include "base/slots/Slot.h"
#include "combat/enemies/Enemy.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/content/Template.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Renderer.h"
#include "platform/time/Clock.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::LogLevel;

// An upgradable part of a troop that records what it was given.
class Takes : public platform::Behaviour, public IUpgradable_Old {
    QUILLON_COMPONENT(Takes)

public:
    // Appends instead of merging by key, so a test can see how often a value was given as well as
    // which one.
    void Upgrade(const std::string& key, float value) override { taken.emplace_back(key, value); }
    const std::map<std::string, float>& OriginalValues() const override { return none; }
    void Reset() override { taken.clear(); }
    std::vector<std::pair<std::string, float>> taken;
    std::map<std::string, float> none;
};

class BarracksTest : public EngineFixture {
protected:
    // `content` is initialised before the body runs, so the enemy template is loaded from the
    // fixture folder.
    BarracksTest() : content("views") {
        model = std::make_unique<BarracksOccupierModel>();
        model->SetName("Camp");
        model->Enemies = {platform::Resources::Load<platform::Template>("Enemies/Grunt")};
        model->Progression.Progression = {Level(&gold, 10, {})};
        // The names M0 to M2 match the indices, which lets a test tell the chosen material by its
        // shader name.
        for (int i = 0; i < 3; ++i) model->VisualUpgradeChange.push_back(std::make_shared<platform::Material>("M" + std::to_string(i)));
        model->OnEnable();
        slot = Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty);
    }
    BarracksOccupierInstance& Build() {
        // The fixture keeps the owning pointer, so the returned reference lasts until the next
        // Build or the end of the test.
        building = model->CreateInstance(slot.get());
        return static_cast<BarracksOccupierInstance&>(*building);
    }
    // An amount of 0 gives an upgrade that exists but was never picked.
    std::unique_ptr<Upgrade> MakeUpgrade(const std::string& key, float value, int amount) {
        auto upgrade = std::make_unique<Upgrade>();
        upgrade->SetStoredKey(key);
        upgrade->SetValue(value);
        for (int i = 0; i < amount; ++i) upgrade->PickUpgrade();
        return upgrade;
    }

    // Destruction runs from the bottom up: the building goes before its slot and definition, and
    // the resource folder is restored after all three.
    platform::ScopedManualClock clock;
    ScopedBaseFixture content;
    ResourceModel gold;
    std::unique_ptr<BarracksOccupierModel> model;
    std::unique_ptr<Slot> slot;
    std::shared_ptr<SlotOccupierInstance> building;
};

// The material index is the count divided by 3, cut to a whole number and held at the last entry:
// 5 gives 1, and 40 gives 13, which is held at 2. With no materials the result is null.
TEST_F(BarracksTest, VisualsByUpgradeCount) {
    struct Case {
        int upgrades;
        int material;
    };
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {40, 2}};
    for (const Case& c : cases) EXPECT_EQ(model->GetCurrentVisuals(c.upgrades), model->VisualUpgradeChange[c.material]) << c.upgrades;
    model->VisualUpgradeChange.clear();
    EXPECT_EQ(model->GetCurrentVisuals(4), nullptr);
}

TEST_F(BarracksTest, OnlyTheEliteKeyChangesTheBarracks) {
    BarracksOccupierInstance& barracks = Build();
    // The key is matched without regard to case or surrounding spaces.
    barracks.Upgrade(" Elite ", 0.25f);
    barracks.Upgrade("spawntime", 3);
    barracks.Upgrade("SpawnInterval", 2);
    barracks.Upgrade("capacity", 9);
    EXPECT_FLOAT_EQ(barracks.EffectiveEliteChance(), 0.25f);
    EXPECT_FLOAT_EQ(barracks._spawnTimeUpgrade, 3);
    EXPECT_FLOAT_EQ(barracks._spawnIntervalUpgrade, 2);
    // The original value stays 0 after the upgrade, and Reset below returns the chance to it.
    EXPECT_FLOAT_EQ(barracks.OriginalValues().at("elite"), 0);
    barracks.Reset();
    EXPECT_FLOAT_EQ(barracks.EffectiveEliteChance(), 0);
}

TEST_F(BarracksTest, ATroopGetsEveryTakenUpgradeAtItsExactValueWhenNotElite) {
    auto damage = MakeUpgrade("damage", 2, 2);
    auto untaken = MakeUpgrade("maxhp", 50, 0);
    BarracksOccupierInstance& barracks = Build();
    barracks.UpgradeInstances = {damage.get(), untaken.get()};

    platform::GameObject* troop = barracks.Spawn({4, 0, 1});
    ASSERT_NE(troop, nullptr);
    EXPECT_FALSE(barracks.LastSpawnWasElite());
    EXPECT_EQ(troop->GetTransform()->Position(), (platform::Vector3{4, 0, 1}));

    // Upgradable parts are found in the children, inactive ones included.
    platform::GameObject* fresh = platform::Instantiate(*model->Enemies[0]);
    // The recorders are added to a new copy before the upgrades are applied by hand, because Spawn
    // applies them before a test could add any.
    auto* body = fresh->AddComponent<Takes>();
    auto* shield = fresh->GetTransform()->Find("Shield")->GetGameObject()->AddComponent<Takes>();
    EXPECT_EQ(barracks.ApplyUpgradesToSpawn(*fresh), 4) << "2 amounts x 2 parts; the untaken upgrade is not counted";
    // Two entries of 2 and not one of 4: the value is applied once for each pick.
    const std::vector<std::pair<std::string, float>> expected = {{"damage", 2}, {"damage", 2}};
    EXPECT_EQ(body->taken, expected);
    EXPECT_EQ(shield->taken, expected);
    auto* renderer = fresh->GetComponent<platform::Renderer>();
    // The visuals go by the 4 applications, and 4 / 3 selects index 1. The 2 picks alone would
    // have selected M0.
    EXPECT_EQ(renderer->GetSharedMaterial()->ShaderName(), "M1") << "4 upgrades with intervals of 3";
}

TEST_F(BarracksTest, EliteTroopsScaleValuesWithinTheEliteRange) {
    auto damage = MakeUpgrade("damage", 10, 3);
    BarracksOccupierInstance& barracks = Build();
    barracks.UpgradeInstances = {damage.get()};
    barracks.Upgrade("elite", 2);  // always elite
    platform::GameObject* troop = platform::Instantiate(*model->Enemies[0]);
    auto* body = troop->AddComponent<Takes>();
    auto* enemy = troop->AddComponent<Enemy>();
    barracks.ApplyUpgradesToSpawn(*troop);
    EXPECT_TRUE(barracks.LastSpawnWasElite());
    EXPECT_TRUE(enemy->IsElite());
    // Three picks still give three separate entries when the values are scaled.
    ASSERT_EQ(body->taken.size(), 3u);
    for (const auto& [key, value] : body->taken) {
        // Only bounds are checked, as the elite factor is not a fixed number: a value of 10 may
        // arrive as anything from 1 to 1.5 times that.
        EXPECT_GE(value, 10.0f);
        EXPECT_LE(value, 15.0f);
    }
}

TEST_F(BarracksTest, MmrGatesReadTheCurrentPlayersMmr) {
    ResourceModel* mmr = SlotOccupierModel::MmrResource();
    ASSERT_NE(mmr, nullptr);
    EXPECT_EQ(mmr->ObjectName(), "SeasonMmr");
    model->MinimumMMRForPurchase = 300;
    model->MinimumMMRForProgression = 500;
    EXPECT_FALSE(model->HasEnoughMMR()) << "no current player";
    DungeonBlockModel block;
    // 400 lies between the two minimums, so the purchase gate opens while the progression gate
    // stays shut.
    const ResourceAmountTuple start[] = {{mmr, 400}};
    auto player = Player::Create(nullptr, start, &block);
    // The lambda refers to a local variable, so the provider must be cleared before the test
    // returns.
    GameState::SetPlayerProvider([&player] { return player.get(); });
    EXPECT_TRUE(model->HasEnoughMMR());
    EXPECT_FALSE(model->HasEnoughMMRForProgression());
    GameState::SetPlayerProvider(nullptr);
}

TEST_F(BarracksTest, ABarracksWithoutEnemiesIsReportedAndSpawnsNothing) {
    model->Enemies.clear();
    // The constructor already ran OnEnable with an enemy present; running it again makes it check
    // the emptied list.
    model->OnEnable();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Barracks definition 'Camp' has no first enemy template"));
    BarracksOccupierInstance& barracks = Build();
    // The missing template is reported a second time here, at the spawn, and the caller gets null.
    EXPECT_EQ(barracks.Spawn(), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "has no enemy template to spawn"));
}

}  // namespace
}  // namespace quillon::testing
