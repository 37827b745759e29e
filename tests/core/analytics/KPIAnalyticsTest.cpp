/*
 * Plays through a player's opens of the game on chosen days and checks what is stored and sent.
 * The first open stores its time as a tick count; later opens work out the whole days since then
 * and extend a list with one flag per day, where slot n - 1 stands for day n and skipped days are
 * false. The clock and the preferences store are replaced by the fixture, so several opens in one
 * test share their stored state as restarts would. Damaged stored texts are covered too, and must
 * not stop the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analytics/AnalyticsFixture.h"
#include "core/GameTypes.h"
#include "core/analytics/KPIAnalytics.h"
#include "platform/object/GameObject.h"
#include "platform/storage/MemoryPreferencesStore.h"
#include "platform/content/ComponentFields.h"
#include "platform/storage/Json.h"
#include "support/HostileTexts.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::AnalyticsFixture;

namespace {

const DateTime FIRST_OPEN(2026, 1, 1, DateTimeKind::Utc);

class KPIAnalyticsTest : public AnalyticsFixture {
protected:
    // One start of the game: the component is created, then started on the first frame.
    KPIAnalytics* Open(bool logs = false) {
        // Forgets the events of earlier opens, so each check sees this open alone.
        SentNames.clear();
        auto prefab = GameObject::CreateTemplate("KPI");
        // Set on the template, since the instance reads it while starting.
        prefab->AddComponent<KPIAnalytics>()->Logs = logs;
        GameObject* go = Instantiate(*prefab);
        StepFrames(1);
        KPIAnalytics* kpi = go->GetComponent<KPIAnalytics>();
        // Takes effect at the next stepped frame. The returned pointer is therefore good for
        // reading until then, and a caller must not step frames before using it.
        Object::Destroy(go);
        return kpi;
    }
    void OpenAt(double days) {
        clock_->SetUtcNow(FIRST_OPEN.AddDays(days));
        Open();
        StepFrames(1);  // the destroy
    }
    static std::string Stored(const char* key) { return PlayerPrefs::GetString(key); }
};

using Names = std::vector<std::string>;

// Covers both halves of a first open: the time is stored and flushed at once, and FIRST_OPEN goes
// out. No retention list is created yet, as day 0 has no slot.
TEST_F(KPIAnalyticsTest, FirstOpenStoresTheTickCountAndSendsFirstOpen) {
    KPIAnalytics* kpi = Open(true);
    EXPECT_EQ(Stored("first_login"), std::to_string(FIRST_OPEN.Ticks()));
    EXPECT_FALSE(prefs_.Memory()->HasUnsavedChanges()) << "flushed";
    EXPECT_EQ(kpi->FirstLogin(), FIRST_OPEN);
    EXPECT_EQ(SentNames, (Names{"FIRST_OPEN"}));
    EXPECT_TRUE(Logs().Contains(LogLevel::Information, "Sending event[All]:FIRST_OPEN"));
    EXPECT_TRUE(Logs().Contains("First Player Login"));
    EXPECT_FALSE(PlayerPrefs::HasKey("retention_meter"));
}

TEST_F(KPIAnalyticsTest, OpensAfterOneAndAHalfAndThreePointTwoDays) {
    OpenAt(0);
    OpenAt(0.5);
    EXPECT_TRUE(SentNames.empty()) << "a second open on the first day sends nothing";
    EXPECT_FALSE(PlayerPrefs::HasKey("retention_meter")) << "and stores nothing";

    OpenAt(1.5);
    EXPECT_EQ(Stored("retention_meter"), "[true]");
    EXPECT_EQ(SentNames, (Names{"retention_1"}));

    // Day 3 after a list that ends at day 1: slot 2 is filled with false for the missed day, then
    // slot 3 is set to true.
    OpenAt(3.2);
    EXPECT_EQ(Stored("retention_meter"), "[true,false,true]");
    EXPECT_EQ(SentNames, (Names{"retention_3"}));

    OpenAt(3.9);
    EXPECT_TRUE(SentNames.empty()) << "same day again";
    EXPECT_EQ(Stored("retention_meter"), "[true,false,true]");
    EXPECT_TRUE(Logs().Contains("Retention: [true,false,true]"));
}

// The list grows on every new day, but an event goes out just for days 1 to 4 and 7. Fractions are
// cut off: 4.9 is still day 4, and 5.0 is already day 5.
TEST_F(KPIAnalyticsTest, RetentionEventsOnlyForDaysOneToFourAndSeven) {
    struct Step {
        double day;
        std::size_t length;
        const char* event;  // null: none
    };
    const Step steps[] = {
        {1.2, 1, "retention_1"}, {2.5, 2, "retention_2"}, {3.1, 3, "retention_3"}, {4.9, 4, "retention_4"},
        {5.0, 5, nullptr},       {6.2, 6, nullptr},       {7.5, 7, "retention_7"}, {9.0, 9, nullptr},
        {9.99, 9, nullptr},      {15.3, 15, nullptr},
    };
    OpenAt(0);
    for (const Step& step : steps) {
        OpenAt(step.day);
        std::vector<bool> list;
        ASSERT_TRUE(Json::Deserialize(Stored("retention_meter"), list)) << step.day;
        EXPECT_EQ(list.size(), step.length) << step.day;
        EXPECT_TRUE(list.back()) << step.day;
        EXPECT_EQ(SentNames, step.event ? Names{step.event} : Names{}) << step.day;
    }
    // Day 8 was skipped between 7.5 and 9.0, and days 10 to 14 between 9.99 and 15.3, which gives
    // one false and then five.
    EXPECT_EQ(Stored("retention_meter"),
              "[true,true,true,true,true,true,true,false,true,false,false,false,false,false,true]");
}

TEST_F(KPIAnalyticsTest, UnreadableFirstLoginCountsAsAFirstOpen) {
    // Covers text that is no number, a negative, the first value past the tick range, an empty
    // text and digits with a space between them.
    for (const std::string& bad : {std::string("abc"), std::string("-5"), std::to_string(DateTime::MAX_TICKS + 1),
                                   std::string(""), std::string("12 34")}) {
        PlayerPrefs::SetString("first_login", bad);
        // Three days on, a readable value would give a retention event; FIRST_OPEN shows that the
        // stored text was discarded and replaced by the current time.
        clock_->SetUtcNow(FIRST_OPEN.AddDays(3));
        Open();
        EXPECT_EQ(SentNames, (Names{"FIRST_OPEN"})) << '"' << bad << '"';
        EXPECT_EQ(Stored("first_login"), std::to_string(FIRST_OPEN.AddDays(3).Ticks())) << '"' << bad << '"';
    }
}

// A stored list that does not parse must not stop the start; it counts as empty.
TEST_F(KPIAnalyticsTest, UnreadableRetentionListCountsAsEmpty) {
    for (const char* bad : {"[true,", "{\"a\":1}", "[1,0]", "not json", "null?"}) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("first_login", std::to_string(FIRST_OPEN.Ticks()));
        PlayerPrefs::SetString("retention_meter", bad);

        // Five hours in is still day 0, so the damaged text has to stay as it was.
        clock_->SetUtcNow(FIRST_OPEN.AddHours(5));
        Open();
        EXPECT_EQ(Stored("retention_meter"), bad) << "first day: nothing is written over it";
        EXPECT_TRUE(SentNames.empty()) << bad;

        clock_->SetUtcNow(FIRST_OPEN.AddDays(2.5));
        Logs().Clear();
        Open();
        EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "retention list could not be read")) << bad;
        // Two and a half days count as day 2. Starting from an empty list, day 1 is filled with
        // false and day 2 set to true.
        EXPECT_EQ(Stored("retention_meter"), "[false,true]") << bad;
        EXPECT_EQ(SentNames, (Names{"retention_2"})) << bad;
    }
}

// Hostile stored texts (deep nesting, huge numbers, trailing bytes, NULs, wrong kinds, enormous
// values) never stop the start: a list that does not read counts as empty and is written anew.
TEST_F(KPIAnalyticsTest, HostileRetentionListsNeverStopTheStart) {
    for (const auto& hostile : quillon::testing::HostileTexts(platform::Json::MAX_DEPTH)) {
        SCOPED_TRACE(hostile.Name);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("first_login", std::to_string(FIRST_OPEN.Ticks()));
        PlayerPrefs::SetString("retention_meter", hostile.Text);
        std::vector<bool> list;
        // The expected outcome comes from the strict JSON reader itself, so the test does not need
        // to know which samples are valid. An empty text counts as readable because it means no
        // list, and must not cause a warning.
        const bool readable = hostile.Text.empty() ||
                              platform::Json::Deserialize(hostile.Text, list, platform::JsonReadMode::Strict);

        clock_->SetUtcNow(FIRST_OPEN.AddDays(2.5));
        Logs().Clear();
        Open();
        EXPECT_EQ(Logs().Contains(LogLevel::Warning, "retention list could not be read"), !readable);
        if (!readable) {
            EXPECT_EQ(Stored("retention_meter"), "[false,true]");
        }
    }
}

// One and a half days print as 1.12:00:00, that is one day and twelve hours. The second open, at
// 1.7 days, falls on the same day with Logs off and still writes the line about a day having
// passed.
TEST_F(KPIAnalyticsTest, LogLinesWhenLogsIsOn) {
    OpenAt(0);
    clock_->SetUtcNow(FIRST_OPEN.AddDays(1.5));
    Open(true);
    EXPECT_TRUE(Logs().Contains(LogLevel::Information, "First Login: 01/01/2026 00:00:00"));
    EXPECT_TRUE(Logs().Contains("Time since last login: 1.12:00:00"));
    EXPECT_TRUE(Logs().Contains("More than a day has passed."));
    EXPECT_TRUE(Logs().Contains("Retention: [true]"));

    Logs().Clear();
    clock_->SetUtcNow(FIRST_OPEN.AddDays(1.7));
    Open(false);
    EXPECT_FALSE(Logs().Contains("First Login:"));
    EXPECT_FALSE(Logs().Contains("Time since last login"));
    EXPECT_TRUE(Logs().Contains("More than a day has passed.")) << "written whatever Logs says";
}

// The setting can be given in content files just as long as the component's field table lists it
// under this exact name.
TEST_F(KPIAnalyticsTest, LogsIsAnAuthoredSetting) {
    RegisterGameTypes();
    const ContentFieldTable* fields = ComponentFields::Find(ComponentTypeOf<KPIAnalytics>());
    ASSERT_NE(fields, nullptr);
    EXPECT_NE(fields->Find("Logs"), nullptr);
}

}  // namespace
