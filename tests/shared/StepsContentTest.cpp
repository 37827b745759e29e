/*
 * Loads progressions and weight tables from JSON fixtures and checks the values they yield, so
 * that the names used in content and the arithmetic behind them are tested together. A small asset
 * type gathers the kinds in one object; the fixture registers it and points the content root at
 * the fixture folder before each test. One test reads a well-formed asset, the other a misnamed
 * field that must make the load fail with a precise log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/Reflection.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "shared/FloatingPointSteps.h"
#include "shared/LerpedSteps.h"
#include "shared/NumericSteps.h"
#include "shared/WeightTable.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

// A data asset holding every authored progression and weight table kind.
class TestProgression : public Asset {
    QUILLON_ASSET(TestProgression)

public:
    static void Reflect(Reflection<TestProgression>& r) {
        r.Field("Costs", &TestProgression::Costs)
            .Field("Spawns", &TestProgression::Spawns)
            .Field("Ramp", &TestProgression::Ramp)
            .Field("Slots", &TestProgression::Slots)
            .Field("Upgrades", &TestProgression::Upgrades);
    }
    NumericSteps Costs;
    LerpedSteps Spawns;
    FloatingPointSteps Ramp;
    WeightTable<int> Slots;
    WeightTable<float> Upgrades;
};

class StepsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRegistry::Register<TestProgression>();
        Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "steps");
    }
    // The content root is global to the process, so it is put back for the tests that run after
    // this one.
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }
    LogCapture logs;
};

// The bound matters: a progression may run on without a practical end, so the loop must break by
// count.
template <class Seq>
auto Take(const Seq& steps, std::size_t n) {
    std::vector<typename Seq::value_type> out;
    for (auto v : steps) {
        if (out.size() == n) break;
        out.push_back(v);
    }
    return out;
}

TEST_F(StepsContentTest, ProgressionsAndWeightTablesReadUnderTheGamesNames) {
    auto* p = Resources::Load<TestProgression>("Progression");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Costs.Initial, 10);
    EXPECT_FLOAT_EQ(p->Costs.InitialStepSize, 5.0f);
    EXPECT_FLOAT_EQ(p->Costs.StepIncreaseRatio, 0.5f);
    // The growing step is kept as a fraction and cut only when added: 5, 7.5, 11.25, 16.875 add 5,
    // 7, 11, 16.
    EXPECT_EQ(Take(p->Costs.Steps(), 6), (std::vector<int>{10, 15, 22, 33, 49, 74}));
    EXPECT_FLOAT_EQ(p->Spawns.FinalStepSize, 2.0f);
    const auto spawns = Take(p->Spawns.GetSteps(60.0f), 3);
    ASSERT_EQ(spawns.size(), 3u);
    // The step shrinks towards 2 as the value nears 60: from 10 it is 10 - 8 * 10/60 = 8.67,
    // giving 18.67.
    EXPECT_NEAR(spawns[2], 18.67f, 0.01f);
    EXPECT_FLOAT_EQ(p->Ramp.Initial, 2.0f);
    EXPECT_FLOAT_EQ(p->Ramp.StepAcceleration, 0.5f);
    ASSERT_EQ(p->Slots.Table.size(), 2u);
    EXPECT_EQ(p->Slots.Table[1].Value, 4);
    EXPECT_EQ(p->Slots.SumValue(), 11);
    EXPECT_FLOAT_EQ(p->Upgrades.Table[0].Value, 0.5f);
}

TEST_F(StepsContentTest, TheCodeNameOfAFieldIsNotAContentName) {
    // One bad nested field refuses the whole asset, so the caller gets null rather than a
    // half-filled object.
    EXPECT_EQ(Resources::Load<TestProgression>("Misnamed"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Content file 'assets/Misnamed.json': field 'Costs.Initial': unknown "
                                               "field 'Initial' of NumericSteps"));
}

}  // namespace
}  // namespace quillon::testing
