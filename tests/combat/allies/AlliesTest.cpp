/*
 * Checks how troops come to fight for the player, either called up by a summon ability or
 * converted from existing enemies. The fixture builds a goblin template, a barracks that offers it
 * and a slot for the barracks, then replaces the global raid check with one that reads its own
 * flag. A summon goes through ChooseFrom, Activate and about a second of stepped time before
 * troops appear. Other tests call TeamExt directly and read back tags, layer and health bar, and
 * the last one follows damage upgrades from a companion to its missile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/BaseTestSupport.h"
#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/slots/Slot.h"
#include "combat/CombatTestSupport.h"
#include "combat/ai/ProjectileAttackAI.h"
#include "combat/allies/FairyAction.h"
#include "combat/allies/SpawnEffect.h"
#include "combat/allies/SummonAbility.h"
#include "combat/allies/TeamExt.h"
#include "combat/actions/ProjectileAttack.h"
#include "combat/actions/VectorAttack.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Damager.h"
#include "combat/enemies/Enemy.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "platform/content/Template.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/ui/graphics/Image.h"

namespace quillon::testing {
namespace {

using platform::Vector3;

// An enemy whose health sits on its root, with a targeter, a damager, a shooter and a bar.
void BuildGoblin(platform::GameObject& o) {
    o.SetTag("Enemy");
    o.AddComponent<Damagable>()->MaxHP = 20.0f;
    auto* e = o.AddComponent<Enemy>();
    e->Name = "Goblin";
    e->ManaDropChance = 0.5f;
    e->HPDropChance = 0.5f;
    // The targeter, damager and shooter sit on separate children, so a conversion that looks at
    // the root alone would miss them.
    o.CreateChild("Eyes")->AddComponent<TagTargeterRandom>()->Tag = "Player";
    o.CreateChild("Claws")->AddComponent<Damager>()->Tags = {"Player", "Character"};
    o.CreateChild("Bow")->AddComponent<ProjectileAttackAI>();
    auto* bar = o.CreateChild("Bar");
    bar->CreateChild("Back")->AddComponent<platform::Image>()->SetColor({1, 1, 1, 1});
    bar->CreateChild("Fill")->AddComponent<platform::Image>()->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
}

class AlliesTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        summonAction.SetName("Summon");
        auto root = platform::GameObject::CreateTemplate("Goblin");
        BuildGoblin(*root);
        goblin = platform::Template::FromRoot(std::move(root));
        auto marker = platform::GameObject::CreateTemplate("Marker");
        marker->AddComponent<SpawnEffect>();
        markerTemplate = platform::Template::FromRoot(std::move(marker));
        model = MakeDefinition<BarracksOccupierModel>("Camp", {Level(&gold, 10, {})});
        model->Enemies = {goblin.get()};
        slot = Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty);
        barracks = model->CreateInstance(slot.get());
        saved = SummonAbility::RaidRunning;
        // RaidRunning is static and this lambda captures the fixture, so TearDown has to put the
        // old one back or a later test could call it with a dead fixture.
        SummonAbility::RaidRunning = [this] { return inRaid; };
    }
    void TearDown() override {
        // Objects go first, while the raid check still answers from this fixture.
        Shutdown();
        SummonAbility::RaidRunning = saved;
    }
    SummonAbility* MakeSummoner() {
        // Away from the origin, so troops placed around the world centre instead of the hero would
        // fail the offset checks.
        auto* s = MakeWith<SummonAbility>("Hero", "Player", {10, 0, 10});
        s->_action = &summonAction;
        s->SpawnEffectPrefab = markerTemplate.get();
        s->Tint = platform::Color{0.0f, 0.0f, 1.0f, 1.0f};
        return s;
    }
    // The goblin template has an Enemy too, but the search is expected to return spawned ones
    // alone; the empty checks depend on it.
    static std::vector<Enemy*> Troops() { return platform::FindObjectsOfType<Enemy>(); }

    VectorAttack summonAction;
    ResourceModel gold;
    // Members are destroyed in reverse order, so the barracks and slot go before the model, and
    // the model before the templates it points to. Keep that order when adding fields.
    std::unique_ptr<platform::Template> goblin, markerTemplate;
    std::unique_ptr<BarracksOccupierModel> model;
    std::unique_ptr<Slot> slot;
    std::shared_ptr<SlotOccupierInstance> barracks;
    std::function<bool()> saved;
    bool inRaid = true;
};

TEST_F(AlliesTest, WithoutBarracksASummonDoesNothing) {
    SummonAbility* s = MakeSummoner();
    int chosen = 0;
    s->OnNextChosen.AddListener([&](Enemy*) { ++chosen; });
    StepFrames(1);  // Start: the test has no player, so no barracks
    s->ChooseFrom({});
    s->Activate();
    StepSeconds(1.5);
    EXPECT_EQ(s->NextSummon, nullptr);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(Troops().empty());
    EXPECT_TRUE(platform::FindObjectsOfType<SpawnEffect>().empty());
}

TEST_F(AlliesTest, ACastMarksTheSpotsAndTheTroopsJoinThePlayerASecondLater) {
    SummonAbility* s = MakeSummoner();
    std::vector<Enemy*> announced;
    s->OnNextChosen.AddListener([&](Enemy* e) { announced.push_back(e); });
    s->ChooseFrom({barracks.get()});
    ASSERT_EQ(s->NextSummon, goblin.get());
    ASSERT_EQ(announced.size(), 1u);
    // The announcement carries the template's own Enemy, not a spawned copy, so listeners must not
    // treat it as a live troop.
    EXPECT_EQ(announced[0], goblin->GetComponent<Enemy>());

    platform::Random::InitState(3);
    s->Activate();
    EXPECT_EQ(platform::FindObjectsOfType<SpawnEffect>().size(), 3u);
    EXPECT_EQ(s->Barrack(), barracks.get()) << "with no player to pick from, the barracks stays";
    StepSeconds(0.9);
    EXPECT_TRUE(Troops().empty());
    // 0.9 s + 0.2 s = 1.1 s steps over the delay of one second.
    StepSeconds(0.2);
    const std::vector<Enemy*> troops = Troops();
    ASSERT_EQ(troops.size(), 3u);
    for (Enemy* troop : troops) {
        const Vector3 offset = troop->GetTransform()->Position() - Vector3(10, 0, 10);
        // A troop lands at least 1 unit away, with 0.999 for rounding, and up to 5 on each axis,
        // so a corner spot can be about 7.07 away.
        EXPECT_GE(platform::VectorMath::Magnitude(offset), 0.999f);
        EXPECT_LE(std::abs(offset.x), 5.0f);
        EXPECT_LE(std::abs(offset.z), 5.0f);
        EXPECT_EQ(troop->GetGameObject()->Tag(), "Player") << "the health sits on the root";
        EXPECT_EQ(troop->GetGameObject()->Layer(), 13);
        EXPECT_FLOAT_EQ(troop->ManaDropChance, 0.0f);
    }
    EXPECT_EQ(s->Summoned().size(), 3u);
    StepSeconds(2.0);
    EXPECT_TRUE(platform::FindObjectsOfType<SpawnEffect>().empty()) << "markers go after 3 s";
}

TEST_F(AlliesTest, ASummonDueAfterTheRaidEndedDoesNothing) {
    SummonAbility* s = MakeSummoner();
    s->ChooseFrom({barracks.get()});
    s->Activate();
    // The cast was made during the raid. Flipping the flag before the delay ends shows that the
    // raid is checked when the summon falls due.
    inRaid = false;
    StepSeconds(1.2);
    EXPECT_TRUE(Troops().empty());
}

TEST_F(AlliesTest, ABarracksRemovedBeforeTheSummonSpawnsNothing) {
    SummonAbility* s = MakeSummoner();
    s->ChooseFrom({barracks.get()});
    s->Activate();
    barracks.reset();
    slot.reset();  // the building is sold: nothing holds it any more
    StepSeconds(1.2);
    EXPECT_TRUE(Troops().empty());
    // Null here means the ability does not own the barracks, or its reference would have kept it
    // alive after both resets.
    EXPECT_EQ(s->Barrack(), nullptr);
    s->Activate();  // nothing to summon from
    StepSeconds(1.2);
    EXPECT_TRUE(Troops().empty());
}

TEST_F(AlliesTest, GoneTroopsArePrunedAndTheLivingGoWithTheAbility) {
    SummonAbility* s = MakeSummoner();
    s->ChooseFrom({barracks.get()});
    s->Activate();
    StepSeconds(1.1);
    ASSERT_EQ(s->Summoned().size(), 3u);
    platform::Destroy(s->Summoned()[0]->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(s->Summoned().size(), 2u);
    platform::Destroy(s->GetGameObject());
    StepFrames(1);
    EXPECT_TRUE(Troops().empty());
}

TEST_F(AlliesTest, AmountUpgradesAddWholeTroopsAndResetTakesThemBack) {
    SummonAbility* s = MakeSummoner();
    // The prefix is the name given to the action in SetUp. The amount is cut to a whole number
    // towards zero: 1.9 adds 1 for 3 + 1 = 4, and -1.9 takes 1 for 4 - 1 = 3. Rounding would have
    // given 5 first.
    s->Upgrade("Summon_amount", 1.9f);
    EXPECT_EQ(s->_summonAmount, 4);
    EXPECT_FLOAT_EQ(s->OriginalValues().at("amount"), 3.0f);
    s->Upgrade("Summon_amount", -1.9f);
    EXPECT_EQ(s->_summonAmount, 3);
    s->Upgrade("Summon_amount", 2.0f);
    s->Upgrade("Summon_damage", 5.0f);
    s->Reset();
    EXPECT_EQ(s->_summonAmount, 3);
    EXPECT_FLOAT_EQ(s->Damage(), 0.0f);
}

TEST_F(AlliesTest, AConvertedEnemyFightsForThePlayer) {
    platform::GameObject* go = platform::Instantiate(*goblin);
    Enemy* enemy = go->GetComponent<Enemy>();
    TeamExt::ConvertToPlayerTeam(*enemy, platform::Color{0.0f, 1.0f, 0.0f, 0.3f});
    EXPECT_EQ(go->Tag(), "Player");
    EXPECT_EQ(go->Layer(), 13);
    EXPECT_FLOAT_EQ(enemy->ManaDropChance, 0.0f);
    EXPECT_FLOAT_EQ(enemy->HPDropChance, 0.0f);
    EXPECT_EQ(go->GetComponentInChildren<TagTargeterRandom>()->Tag, "Enemy");
    EXPECT_EQ(go->GetComponentInChildren<Damager>()->Tags, std::vector<std::string>{"Enemy"});
    EXPECT_EQ(go->GetComponentInChildren<ProjectileAttackAI>()->OverrideProjectileDamager, "Enemy");
    const platform::Color fill = go->GetTransform()->Find("Bar/Fill")->GetGameObject()->GetComponent<platform::Image>()->GetColor();
    EXPECT_NEAR(fill.r, 0.0f, 1e-4f);
    EXPECT_NEAR(fill.g, 1.0f, 1e-4f) << "the tint's hue with the bar's own saturation and value";
    EXPECT_NEAR(fill.b, 0.0f, 1e-4f);
    // The tint came with alpha 0.3 and the bar had 0.5, so neither is kept.
    EXPECT_FLOAT_EQ(fill.a, 1.0f);
    // The ally loses health steadily and drops nothing when it dies.
    StepSeconds(1.05);
    EXPECT_LT(go->GetComponent<Damagable>()->CurrentHP, 20.0f);
}

TEST_F(AlliesTest, AConvertedObjectWithItsHealthBelowKeepsTheCharacterTag) {
    platform::GameObject* go = Make("Golem", "Enemy");
    auto* body = go->CreateChild("Body");
    body->AddComponent<Damagable>();
    TeamExt::ConvertToPlayerTeam(*go, platform::Color::WHITE);
    // The root gets "Player" when it holds the Damagable; here the health is on Body, so Body
    // takes that tag and the root gets "Character".
    EXPECT_EQ(go->Tag(), "Character");
    EXPECT_EQ(body->Tag(), "Player");
    EXPECT_EQ(go->Layer(), 13);
}

TEST_F(AlliesTest, TheCompanionPassesItsDamageUpgradesToItsMissile) {
    VectorAttack fairy;
    fairy.SetName("Fairy");
    ProjectileAttack missile;
    missile.SetName("Sparkle");
    auto root = platform::GameObject::CreateTemplate("Spark");
    root->AddComponent<Damager>()->Damage = 5.0f;
    auto spark = platform::Template::FromRoot(std::move(root));
    missile._projectilePrefab = spark.get();

    auto* companionObject = Make("Companion");
    companionObject->SetActive(false);
    auto* companion = companionObject->AddComponent<FairyAction>();
    companion->_fairyAction = &fairy;
    companion->_fairyMissile = &missile;
    companion->Upgrade("Fairy_levelup", 2.0f);
    EXPECT_FLOAT_EQ(missile.Damage(), 10.0f);
    companion->Upgrade("Fairy_damage", 1.0f);
    companion->Upgrade("Fairy_speed", 0.5f);
    // The companion answers to its own action's name, so the missile's name must have no effect:
    // 10 + 1 stays 11 instead of going to 111.
    companion->Upgrade("Sparkle_damage", 100.0f);
    EXPECT_FLOAT_EQ(missile.Damage(), 11.0f);
    EXPECT_FLOAT_EQ(missile.Cooldown(), 0.0f);
    companion->Reset();
    EXPECT_FLOAT_EQ(missile.Damage(), 5.0f);
    companion->Activate();
    EXPECT_TRUE(companionObject->ActiveSelf());
    // The companion points at the local fairy and missile, which are gone before TearDown runs, so
    // its object has to go here.
    Shutdown();
}

}  // namespace
}  // namespace quillon::testing
