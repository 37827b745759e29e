/*
 * Checks that an asset's own validation runs while it loads, ahead of OnEnable, and that whatever
 * it reports or throws turns into log lines without stopping the load. TestTimer judges its own
 * fields and records the order of the two calls. The fixture registers it, points Resources at the
 * "validate" fixtures and captures the log, so a test loads by path and then compares the captured
 * text. The last test drives AssetIssues directly, with no file loaded.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/AssetIssues.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/content/ContentTestTypes.h"

namespace quillon::testing::content {
namespace {

// An asset whose fields can hold values the game cannot use: an interval that is not positive,
// no steps.
class TestTimer : public Asset {
    QUILLON_ASSET(TestTimer)

public:
    float Interval = 1.0f;
    std::vector<int> Steps;
    bool ThrowInValidate = false;
    bool ValidatedBeforeEnable = false;
    // Mutable because Validate is const, yet it has to leave a mark that OnEnable can read.
    mutable bool Validated = false;

    void Validate(AssetIssues& issues) const override {
        // Set ahead of the throw, so a timer whose validation throws still shows that Validate was
        // entered.
        Validated = true;
        if (ThrowInValidate) throw std::runtime_error("validate broke");
        // Written as a negated comparison so that NaN is reported along with 0 and negative
        // values; Interval <= 0 would let NaN through.
        if (!(Interval > 0.0f)) issues.Report("Interval", "is not positive, so the timer never fires; set seconds above 0");
        // There is no early return above, so one timer can report both fields, in this order.
        if (Steps.empty()) issues.Report("Steps", "is empty, so the timer has nothing to step; list at least one step");
    }
    void OnEnable() override { ValidatedBeforeEnable = Validated; }
    QUILLON_FIELDS(TestTimer, Interval, Steps, ThrowInValidate)
};

class AssetValidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRegistry::Register<TestTimer>();
        Resources::SetContentRoot(FixtureRoot("validate"));
    }
    void TearDown() override {
        Resources::UnloadAll();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
    }
    LogCapture logs_;
};

TEST_F(AssetValidateTest, MistakesAreReportedWithFileAndFieldAndTheAssetStillLoadsAsAuthored) {
    struct Case {
        const char* path;
        std::vector<std::string> errors;  // each an exact log line
    };
    const Case cases[] = {
        {"Timers/Good", {}},
        {"Timers/ZeroInterval",
         {"Content file 'assets/Timers/ZeroInterval.json': field 'Interval': is not positive, so the timer never "
          "fires; set seconds above 0"}},
        {"Timers/TwoMistakes",
         {"Content file 'assets/Timers/TwoMistakes.json': field 'Interval': is not positive, so the timer never "
          "fires; set seconds above 0",
          "Content file 'assets/Timers/TwoMistakes.json': field 'Steps': is empty, so the timer has nothing to step; "
          "list at least one step"}},
    };
    for (const Case& c : cases) {
        // Without this, the errors of the previous case would be counted against this one.
        logs_.Clear();
        auto* timer = Resources::Load<TestTimer>(c.path);
        ASSERT_NE(timer, nullptr) << c.path << ": a mistake seen at load does not stop the load";
        EXPECT_TRUE(timer->ValidatedBeforeEnable) << c.path;
        std::vector<std::string> errors;
        for (const LogEntry& e : logs_.Entries()) {
            if (e.level == LogLevel::Error) errors.push_back(e.message);
        }
        // Comparing whole lists also fails on an extra, missing or reordered error; "Timers/Good"
        // must give an empty list.
        EXPECT_EQ(errors, c.errors) << c.path;
    }
    EXPECT_FLOAT_EQ(Resources::Load<TestTimer>("Timers/TwoMistakes")->Interval, -2.0f) << "kept as authored";
}

TEST_F(AssetValidateTest, AThrowingValidateIsLoggedAndTheAssetStillLoads) {
    auto* timer = Resources::Load<TestTimer>("Timers/Throws");
    ASSERT_NE(timer, nullptr);
    // The exception is logged at its own level, so a search among Error entries would not find it.
    EXPECT_TRUE(logs_.Contains(LogLevel::Exception, "Throws (TestTimer).Validate: validate broke"));
    EXPECT_TRUE(timer->ValidatedBeforeEnable);
}

TEST(AssetIssuesTest, CountsWhatWasReported) {
    LogCapture logs;
    AssetIssues issues("assets/A.json");
    EXPECT_EQ(issues.Count(), 0);
    issues.Report("Field", "is wrong");
    EXPECT_EQ(issues.Count(), 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Content file 'assets/A.json': field 'Field': is wrong"));
}

}  // namespace
}  // namespace quillon::testing::content
