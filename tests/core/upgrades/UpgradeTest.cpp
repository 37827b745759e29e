/*
 * Checks the rules for taking upgrades, the keys that identify them and the way they are applied
 * to a game object. The first tests build Upgrade objects in memory with MakeUpgrade, while
 * UpgradeAssetTest loads them from a content root. Recorder stands in for real upgrade targets and
 * appends each call to g_applied, so a test can compare both the calls and their order. That log
 * is shared by all recorders and has to be cleared before a new sequence is compared.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/StringExt.h"
#include "core/upgrades/Upgrade.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/text/TextFormat.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/Resources.h"
#include "support/EngineFixture.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;
using quillon::testing::ScopedContentRoot;

namespace {

// One log for all recorders, because the order of calls across different targets is part of what
// is checked.
std::vector<std::string> g_applied;

// Records what it is told, as "<name>:<key>=<value>" and "<name>:reset".
class Recorder : public IUpgradable_Old {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void Upgrade(const std::string& upgrade, float value) override {
        g_applied.push_back(name_ + ":" + upgrade + "=" + platform::ToString(value));
    }
    // Nothing fills this map, so it stays empty; the recorder has no values to restore on Reset.
    const std::map<std::string, float>& OriginalValues() const override { return originals_; }
    void Reset() override { g_applied.push_back(name_ + ":reset"); }

private:
    std::string name_;
    std::map<std::string, float> originals_;
};

// Joins a component with the upgrade interface, so it can be attached to a GameObject and found
// there as an upgrade target.
class RecordingHealth final : public Behaviour, public Recorder {
    QUILLON_COMPONENT(RecordingHealth)

public:
    RecordingHealth() : Recorder("health") {}
};

// A shared action asset that takes upgrades.
class TestAction final : public Asset, public Recorder {
    QUILLON_ASSET(TestAction)

public:
    TestAction() : Recorder("action") {}
};

// Sets no target action, name or description, so the key stays bare, as in the identity ", , , x,
// 0, 0.3333333, 9" further down.
Upgrade MakeUpgrade(std::string key, float value, int limit) {
    Upgrade upgrade;
    upgrade.SetStoredKey(std::move(key));
    upgrade.SetValue(value);
    upgrade.SetLimitedAmount(limit);
    return upgrade;
}

TEST(UpgradeRulesTest, LimitsTable) {
    struct Case {
        int limit;
        bool available;
        int picks;
        int expected;
        bool reached;
    };
    // A limit of -1 means no limit, so 50 picks count as 50. A limit of 0 is reached before the
    // first pick. An unavailable upgrade ignores its picks and does not count as having reached
    // its limit.
    const Case cases[] = {{9, true, 9, 9, true},   {9, true, 10, 9, true}, {9, true, 8, 8, false},
                          {-1, true, 50, 50, false}, {0, true, 3, 0, true},  {9, false, 3, 0, false}};
    for (const Case& c : cases) {
        Upgrade upgrade = MakeUpgrade("maxhp", 2, c.limit);
        upgrade.Available = c.available;
        for (int i = 0; i < c.picks; ++i) upgrade.PickUpgrade();
        EXPECT_EQ(upgrade.Amount(), c.expected) << c.limit << " " << c.picks;
        EXPECT_EQ(upgrade.AmountRx().Value(), c.expected);
        EXPECT_EQ(upgrade.HasReachedLimit(), c.reached) << c.limit << " " << c.picks;
        // The effective value is the value times the count: ten picks against a limit of 9 give 2
        // * 9 = 18.
        EXPECT_FLOAT_EQ(upgrade.EffectiveValue(), 2.0f * static_cast<float>(c.expected));
    }
}

TEST(UpgradeRulesTest, CountStreamsNotifyOnChangesOnly) {
    Upgrade upgrade = MakeUpgrade("maxhp", 1, 2);
    // The vectors are declared before the subscriptions that write to them, so they are destroyed
    // after them.
    std::vector<int> counts;
    std::vector<bool> reached;
    auto a = upgrade.AmountRx().Subscribe([&](int n) { counts.push_back(n); });
    auto b = upgrade.ReachedMaxAmount().Subscribe([&](bool r) { reached.push_back(r); });
    // The count is already 0, so this reset adds nothing to either list.
    upgrade.Reset();
    upgrade.PickUpgrade();
    upgrade.PickUpgrade();
    upgrade.PickUpgrade();  // over the limit: nothing
    upgrade.Reset();
    // The leading 0 is delivered by subscribing, before any pick.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 0}));
    // There is one entry for each entry in counts: 0, 1, 2, 0 against a limit of 2. The second
    // false shows that this stream repeats an unchanged value when the count moves.
    EXPECT_EQ(reached, (std::vector<bool>{false, false, true, false}));
    // Raises the count to 1 first, otherwise the reset by OnDisable could not be seen.
    upgrade.PickUpgrade();
    upgrade.OnDisable();
    EXPECT_EQ(upgrade.Amount(), 0) << "unloading resets the live count";
}

TEST(UpgradeRulesTest, DependenciesMustBeMet) {
    Upgrade base = MakeUpgrade("unlock", 1, 9);
    Upgrade dependent = MakeUpgrade("damage", 1, 9);
    // Requires base to have been taken twice, so one pick must leave the dependent upgrade locked
    // and its own pick without effect.
    dependent.Dependencies.push_back({&base, 2});
    base.PickUpgrade();
    EXPECT_FALSE(dependent.CanUpgrade());
    dependent.PickUpgrade();
    EXPECT_EQ(dependent.Amount(), 0);
    base.PickUpgrade();
    EXPECT_TRUE(dependent.CanUpgrade());
    dependent.PickUpgrade();
    EXPECT_EQ(dependent.Amount(), 1);
    // The required amount is 0, which any count would meet, so the failure comes from the null
    // upgrade alone.
    dependent.Dependencies.push_back({nullptr, 0});
    EXPECT_FALSE(dependent.HasAllDependencies()) << "a dependency without an upgrade is never met";
}

TEST(UpgradeKeysTest, NormalisationTable) {
    // Letters become lower case and spaces disappear everywhere, but underscores and hyphens are
    // dropped only at the ends: "--x__" becomes "x" while "A-B" becomes "a-b".
    const std::pair<const char*, const char*> cases[] = {
        {" _Fire Ball- ", "fireball"}, {"A-B", "a-b"}, {"--x__", "x"}, {"Fire_Ball", "fire_ball"}, {"", ""},
        {"\t Max HP \n", "maxhp"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StringExt::ToInvariant(in), out) << '"' << in << '"';
}

TEST(UpgradeKeysTest, MatchingTable) {
    struct Case {
        const char* key;
        const char* name;
        bool matched;
        const char* rest;
    };
    // Key and name are compared without regard to case or outer spaces. A match leaves the part
    // after the name and its separator; a mismatch leaves the whole key in lower case. An empty
    // name matches, and a key shorter than the name does not.
    const Case cases[] = {
        {"Fireball_Damage", "Fireball", true, "damage"}, {"fireball_damage", " FIREBALL ", true, "damage"},
        {"Sword_speed", "Fireball", false, "sword_speed"}, {"maxhp", "", true, "maxhp"},
        {"Fire", "Fireball", false, "fire"},
    };
    for (const Case& c : cases) {
        std::string rest;
        EXPECT_EQ(UpgradeExt::TryMatchUpgrade(c.key, c.name, rest), c.matched) << c.key;
        EXPECT_EQ(rest, c.rest) << c.key;
    }

    std::optional<std::string> clean;
    EXPECT_TRUE(UpgradeExt::TryGetCleanUpgradeName("sword_mana_cost", clean));
    EXPECT_EQ(clean, "mana") << "only the second part";
    // clean still holds "mana" from the call above, so the next check proves that a failed call
    // clears it.
    EXPECT_FALSE(UpgradeExt::TryGetCleanUpgradeName("maxhp", clean));
    EXPECT_FALSE(clean.has_value());
    EXPECT_TRUE(UpgradeExt::TryGetCleanUpgradeName("Fireball_ Unlock ", clean));
    EXPECT_EQ(clean, "unlock");
}

class UpgradeAssetTest : public EngineFixture {
protected:
    // The comma operator registers TestAction before the content root is set up, so the type is
    // known when assets are loaded. The inner parentheses keep this a single argument.
    UpgradeAssetTest() : root((AssetRegistry::Register<TestAction>(), "upgrades")) { g_applied.clear(); }
    ScopedContentRoot root;
};

TEST_F(UpgradeAssetTest, TargetActionPrefixesTheKeyAndCopiesKeepTheBareKey) {
    auto* unlock = Resources::Load<Upgrade>("Upgrades/Player/FireballUnlock");
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->UpgradeKey(), "Fireball_unlock");
    EXPECT_EQ(unlock->Identity(), "Fireball_unlock");
    EXPECT_TRUE(UpgradeExt::IsUnlock(*unlock));
    EXPECT_EQ(unlock->Tier, 1);
    EXPECT_FLOAT_EQ(unlock->Rarity(), 30.0f);
    // Taken before copying, so the copy's count of 1 shows that the count is carried over. It also
    // meets the dependency of the damage upgrade below.
    unlock->PickUpgrade();

    auto copy = Upgrade::DeepCopy(*unlock);
    EXPECT_EQ(copy->ObjectName(), "FireballUnlock");
    // The copy has no target action, so the "Fireball_" prefix is gone, and with the bare key it
    // no longer counts as an unlock.
    EXPECT_EQ(copy->UpgradeKey(), "unlock");
    EXPECT_FALSE(UpgradeExt::IsUnlock(*copy));
    EXPECT_EQ(copy->Amount(), 1);
    EXPECT_EQ(copy->AmountRx().Value(), 1);
    // The rarity of 30 is not carried over, unlike the tier, limit and count.
    EXPECT_FLOAT_EQ(copy->Rarity(), 100.0f);
    EXPECT_EQ(copy->TargetAction, nullptr);
    EXPECT_TRUE(copy->Dependencies.empty());
    EXPECT_EQ(copy->Tier, 1);
    EXPECT_EQ(copy->LimitedAmount(), 1);

    auto* damage = Resources::Load<Upgrade>("Upgrades/Player/FireballDamage");
    ASSERT_NE(damage, nullptr);
    EXPECT_TRUE(damage->CanUpgrade()) << "the unlock was taken once";
    // The dependency refers to this same loaded object and is evaluated on each call, so resetting
    // the unlock locks the damage upgrade again.
    unlock->Reset();
    EXPECT_FALSE(damage->CanUpgrade());
}

TEST_F(UpgradeAssetTest, UniqueIdentityIsCultureFree) {
    auto* damage = Resources::Load<Upgrade>("Upgrades/Player/FireballDamage");
    auto* maxHp = Resources::Load<Upgrade>("Upgrades/Player/MaxHp");
    ASSERT_TRUE(damage && maxHp);
    const std::string expected = "FireballDamage, Fire ball, , Fireball_damage, 1, 0.1, 9";
    EXPECT_EQ(damage->UniqueIdentity(), expected) << "an empty description leaves \", ,\"";
    EXPECT_EQ(maxHp->UniqueIdentity(), "MaxHp, Vitality, More health, maxhp, 0, 25, -1");
    // One third has no exact decimal form, so this fixes the precision at seven digits; a
    // different number of digits would change the identity.
    Upgrade third = MakeUpgrade("x", 1.0f / 3.0f, 9);
    EXPECT_EQ(third.UniqueIdentity(), ", , , x, 0, 0.3333333, 9");

    // A device language with a decimal comma must not change the key under which counts are saved.
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        // Copied into a string because later setlocale calls may overwrite the buffer that the
        // returned pointer refers to.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        // Locales that are not installed are skipped, so how much this loop checks depends on the
        // machine.
        if (!std::setlocale(LC_ALL, locale)) continue;
        std::locale::global(std::locale(locale));
        EXPECT_EQ(damage->UniqueIdentity(), expected) << locale;
        // Setting the global C++ locale also sets the C locale, so the saved C locale has to be
        // restored after this call, not before.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, previous.c_str());
    }
}

TEST_F(UpgradeAssetTest, ApplyingReachesComponentsInactiveOnesAndActionAssets) {
    GameObject* hero = GameObject::Create("Hero");
    hero->AddComponent<RecordingHealth>();
    GameObject* hidden = hero->CreateChild("Hidden");
    hidden->AddComponent<RecordingHealth>();
    hidden->SetActive(false);
    // Two components, one of them on an inactive child, plus the action asset, which this test
    // never attaches to the hero.
    ASSERT_EQ(UpgradeExt::GetAllUpgradeables(*hero).size(), 3u);

    Upgrade hp = MakeUpgrade("maxhp", 25, -1);
    Upgrade speed = MakeUpgrade("speed", 0.5f, -1);
    hp.PickUpgrade();
    hp.PickUpgrade();
    speed.PickUpgrade();
    Upgrade untaken = MakeUpgrade("damage", 3, -1);

    // Applies the plain value once per target although the upgrade was never picked; the count
    // plays no part here.
    UpgradeExt::ApplyUpgrade(*hero, untaken);
    EXPECT_EQ(g_applied, (std::vector<std::string>{"health:damage=3", "health:damage=3", "action:damage=3"}));

    g_applied.clear();
    const IUpgrade* list[] = {&hp, &untaken, &speed};
    UpgradeExt::ReapplyUpgrades(*hero, list);
    // Each target is reset first and then gets every upgrade once per pick, in list order: 25
    // twice instead of 50 once, and nothing for the untaken one.
    const std::vector<std::string> perTarget = {"reset", "maxhp=25", "maxhp=25", "speed=0.5"};
    std::vector<std::string> expected;
    // One target receives all its steps before the next target starts, which gives 3 * 4 = 12
    // entries.
    for (const char* target : {"health", "health", "action"}) {
        for (const auto& step : perTarget) expected.push_back(std::string(target) + ":" + step);
    }
    EXPECT_EQ(g_applied, expected);
}

}  // namespace
