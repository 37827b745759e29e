/*
 * Covers the everyday use of Resources: loading by path, sharing one instance per path, following
 * references between assets, listing a folder and asking for things that are not there. The tests
 * run against the "good" fixtures with the log captured, so that they can also show that normal
 * loads and plain misses write no errors.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/content/Resources.h"
#include "platform/content/ContentTestTypes.h"

namespace quillon::testing::content {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Resources::SetContentRoot(FixtureRoot("good"));
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }
    LogCapture logs_;
};

TEST_F(ResourcesTest, LoadsOneByPathWithEveryKindOfValue) {
    auto* hp = Resources::Load<TestUpgrade>("Upgrades/Player/MaxHp");
    ASSERT_NE(hp, nullptr);
    // The name is the last part of the path; neither the name nor the path carries the .json
    // extension.
    EXPECT_EQ(hp->Name(), "MaxHp");
    EXPECT_EQ(hp->Path(), "Upgrades/Player/MaxHp");
    EXPECT_EQ(hp->ToString(), "MaxHp (TestUpgrade)");
    EXPECT_EQ(hp->Amount, 3);
    EXPECT_FLOAT_EQ(hp->Value, 1.5f);
    EXPECT_TRUE(hp->Enabled);
    EXPECT_EQ(hp->Key, "maxhp");
    EXPECT_EQ(hp->Rarity, TestRarity::Epic);
    EXPECT_EQ(hp->Offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(hp->Tint.r, 1.0f);
    // Colour channels come from whole steps out of 255, so 128 gives about 0.502 and not exactly
    // one half.
    EXPECT_NEAR(hp->Tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(hp->Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(hp->Curve.Evaluate(1), 10.0f);
    EXPECT_EQ(hp->Tiers, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(hp->Limits.Min, 1);
    EXPECT_EQ(hp->Limits.Max, 9);
    EXPECT_EQ(hp->Enables, 1);
    EXPECT_EQ(logs_.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, CachesOneSharedInstancePerPath) {
    auto* first = Resources::Load<TestUpgrade>("Upgrades/Player/MaxHp");
    ASSERT_NE(first, nullptr);
    // A value the file does not hold, so it shows later whether the asset was read again.
    first->Amount = 42;  // live state on the shared asset
    EXPECT_EQ(Resources::Load<TestUpgrade>("Upgrades/Player/MaxHp"), first);
    // A leading slash and the extension are stripped before the lookup; otherwise this spelling
    // would make a second instance.
    EXPECT_EQ(Resources::Load<TestUpgrade>("/Upgrades/Player/MaxHp.json"), first);
    auto all = Resources::LoadAll<TestUpgrade>("Upgrades/Player");
    EXPECT_NE(std::find(all.begin(), all.end(), first), all.end());
    // The asset was asked for by path three times and once through LoadAll, yet OnEnable ran only
    // on the first load.
    EXPECT_EQ(first->Enables, 1);

    // Emptying the cache discards the changed value: the next load reads 3 from the file again.
    // The old pointer is not used past this point.
    Resources::UnloadAll();
    auto* fresh = Resources::Load<TestUpgrade>("Upgrades/Player/MaxHp");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Amount, 3);
}

TEST_F(ResourcesTest, AssetsReferToEachOtherByPathEvenInACycle) {
    auto* hp = Resources::Load<TestUpgrade>("Upgrades/Player/MaxHp");
    auto* damage = Resources::Load<TestUpgrade>("Upgrades/Player/Damage");
    ASSERT_NE(hp, nullptr);
    ASSERT_NE(damage, nullptr);
    // Each asset requires the other, so a load has to hand out an asset that is still being read;
    // loading references to the end first would never finish.
    EXPECT_EQ(hp->Requires, damage);
    EXPECT_EQ(damage->Requires, hp);
    EXPECT_EQ(damage->Rarity, TestRarity::Rare);  // by number
    ASSERT_NE(hp->View, nullptr);
    EXPECT_EQ(hp->View, Resources::Load<Template>("Templates/Door"));
}

TEST_F(ResourcesTest, LoadAllIsSortedByPathTakesSubfoldersAndFiltersByType) {
    auto upgrades = Resources::LoadAll<TestUpgrade>("Upgrades/Player");
    std::vector<std::string> paths;
    for (auto* u : upgrades) paths.push_back(u->Path());
    // Not Gold (another type) and not Upgrades/PlayerTemp (a sibling folder sharing the prefix).
    EXPECT_EQ(paths, (std::vector<std::string>{"Upgrades/Player/Damage", "Upgrades/Player/MaxHp",
                                               "Upgrades/Player/Sub/Speed"}));
    // An empty path stands for the whole asset folder, and the type filter leaves just the one
    // TestResource.
    auto resources = Resources::LoadAll<TestResource>("");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0]->Name, "Gold");
    // Without a type filter the five are the three upgrades above, Gold and the one in PlayerTemp.
    EXPECT_EQ(Resources::LoadAll("Upgrades").size(), 5u);
    EXPECT_EQ(Resources::LoadAll<TestUpgrade>("Nowhere").size(), 0u);
}

TEST_F(ResourcesTest, MissingOrMistypedAssetsReadAsAbsent) {
    EXPECT_EQ(Resources::Load("Upgrades/Player/Nope"), nullptr);
    // The asset exists but has another type, so the typed load gives null instead of a pointer to
    // the wrong class.
    EXPECT_EQ(Resources::Load<TestResource>("Upgrades/Player/MaxHp"), nullptr);
    EXPECT_EQ(Resources::Load(""), nullptr);
    // Asking for something absent is not a content mistake, so it stays silent, unlike a file that
    // exists but is broken.
    EXPECT_EQ(logs_.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace quillon::testing::content
