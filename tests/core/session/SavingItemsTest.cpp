/*
 * Pins down the text form of a SavingItems record and how that text is read back. SampleRecord
 * builds one filled-in record, which is compared with a literal and also sent through a full
 * write, read and write again. Other tests feed hand-written JSON to FromJson and ISO timestamps
 * to SavedTime::Parse. The fixture's manual clock supplies both the current time and the local
 * offset, so the expected values do not depend on the machine's own clock or time zone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/session/SavingItems.h"
#include "platform/time/Clock.h"

using namespace quillon;
using platform::DateTime;
using platform::DateTimeKind;
using platform::OrderedMap;
using platform::ScopedManualClock;
using platform::TimeSpan;

namespace {

class SavingItemsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so an offset changed in one test is back at
    // +01:00 in the next.
    ScopedManualClock clock{DateTime(2026, 3, 5, 17, 4, 9, DateTimeKind::Utc), TimeSpan(1, 0, 0)};
};

SavingItems SampleRecord() {
    SavingItems record;
    record.Version = "0.1.0";
    record.NewUser = false;
    record.Avatar = "Knight";
    record.Resources["Gold"] = 120;
    // Gold is added before Energy and is also expected first in the output, so the map has to keep
    // insertion order; sorted keys would swap the two.
    record.Resources["Energy"] = -2;
    record.OccuipersStatus.emplace_back("GoldMine", 2, 4, OrderedMap<std::string, int>{{"GoldMine, Speed, , miningspeed, 0, 0.5, 9", 2}},
                                        TimeSpan::FromSeconds(90.5), TimeSpan(2, 3, 0, 0));
    // Zero spans and an empty map cover the short forms: 00:00:00 without days or fraction, and {}
    // on one line.
    record.OccuipersStatus.emplace_back("Barracks", 0, 1, OrderedMap<std::string, int>{}, TimeSpan(), TimeSpan());
    record.Upgrades["MaxHp, Health, , maxhp, 0, 10, 9"] = 3;
    // A tick is 100 ns, so 1,234,567 ticks are 0.1234567 s and use all seven decimals; any
    // rounding would show. The one-hour offset turns 17:04:09 UTC into 18:04:09 in the text.
    record.LastLogin = SavedTime::FromUtc(DateTime(2026, 3, 5, 17, 4, 9, DateTimeKind::Utc).AddTicks(1'234'567),
                                          TimeSpan(1, 0, 0));
    return record;
}

TEST_F(SavingItemsTest, WritesTheStoredFormByteForByte) {
    const char* expected = R"({
  "Version": "0.1.0",
  "NewUser": false,
  "Avatar": "Knight",
  "Resources": {
    "Gold": 120,
    "Energy": -2
  },
  "OccuipersStatus": [
    {
      "Item1": "GoldMine",
      "Item2": 2,
      "Item3": 4,
      "Item4": {
        "GoldMine, Speed, , miningspeed, 0, 0.5, 9": 2
      },
      "Item5": "00:01:30.5000000",
      "Item6": "2.03:00:00"
    },
    {
      "Item1": "Barracks",
      "Item2": 0,
      "Item3": 1,
      "Item4": {},
      "Item5": "00:00:00",
      "Item6": "00:00:00"
    }
  ],
  "Upgrades": {
    "MaxHp, Health, , maxhp, 0, 10, 9": 3
  },
  "LastLogin": "2026-03-05T18:04:09.1234567+01:00"
})";
    EXPECT_EQ(SampleRecord().ToJson(), expected);
}

TEST_F(SavingItemsTest, NewRecordHasEmptyCollectionsAndTheCurrentTime) {
    const char* expected = R"({
  "Version": "",
  "NewUser": true,
  "Avatar": "",
  "Resources": {},
  "OccuipersStatus": [],
  "Upgrades": {},
  "LastLogin": "2026-03-05T18:04:09+01:00"
})";
    EXPECT_EQ(SavingItems().ToJson(), expected);
}

TEST_F(SavingItemsTest, ReadsBackWhatItWrote) {
    const SavingItems written = SampleRecord();
    const std::optional<SavingItems> read = SavingItems::FromJson(written.ToJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToJson(), written.ToJson());
    EXPECT_EQ(read->LastLogin, written.LastLogin);
    // The index counts from zero, so element 4 is Item5 in the text.
    EXPECT_EQ(std::get<4>(read->OccuipersStatus[0]), TimeSpan::FromSeconds(90.5));
    EXPECT_EQ(read->Resources.at("Energy"), -2);
}

TEST_F(SavingItemsTest, MissingMembersKeepANewRecordsValuesAndExtraMembersAreIgnored) {
    const std::optional<SavingItems> read =
        SavingItems::FromJson(R"({"NewUser": false, "Extra": [1, 2], "Resources": {"Gold": 5}})");
    ASSERT_TRUE(read);
    // A new record starts with NewUser true, so false must have come from the text.
    EXPECT_FALSE(read->NewUser);
    EXPECT_EQ(read->Avatar, "");
    EXPECT_EQ(read->Resources.at("Gold"), 5);
    EXPECT_TRUE(read->OccuipersStatus.empty());
    EXPECT_EQ(read->LastLogin.Utc, clock->UtcNow());
}

TEST_F(SavingItemsTest, UnreadableTextsSayWhatIsWrong) {
    // Covers text that is not JSON, wrong member types, a fraction and a number above the int
    // maximum of 2147483647, unreadable time values, and valid JSON whose top level is not an
    // object.
    const char* texts[] = {
        "not json",
        R"({"NewUser": 3})",
        R"({"Resources": {"Gold": 1.5}})",
        R"({"Resources": {"Gold": 3000000000}})",
        R"({"OccuipersStatus": [{"Item5": "soon"}]})",
        R"({"LastLogin": "yesterday"})",
        "[]",
    };
    for (const char* text : texts) {
        // Declared inside the loop so that a message from an earlier text cannot satisfy the check
        // for a later one.
        std::string error;
        EXPECT_FALSE(SavingItems::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(SavingItemsTest, SavedTimesKeepTheirInstantWhateverTheDeviceOffset) {
    struct Case {
        const char* Text;
        DateTime Utc;
        TimeSpan Offset;
    };
    // The instant is the written time minus its offset: 12:00 at -05:30 is 17:30 UTC. Both parts
    // of TimeSpan(-5, -30, 0) are negative because they are added together.
    const Case cases[] = {
        {"2026-03-05T18:04:09+01:00", DateTime(2026, 3, 5, 17, 4, 9, DateTimeKind::Utc), TimeSpan(1, 0, 0)},
        {"2026-03-05T12:00:00-05:30", DateTime(2026, 3, 5, 17, 30, 0, DateTimeKind::Utc), TimeSpan(-5, -30, 0)},
        {"2026-03-05T12:00:00+0200", DateTime(2026, 3, 5, 10, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0)},
        {"2026-03-05T12:00:00Z", DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc), TimeSpan()},
        // Without an offset: the device's local time (+01:00 here).
        {"2026-03-05T12:00:00", DateTime(2026, 3, 5, 11, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0)},
    };
    for (const Case& c : cases) {
        // The previous round left the offset at +09:00, which would turn the text without an
        // offset into 03:00 UTC instead of 11:00.
        clock->SetLocalOffset(TimeSpan(1, 0, 0));
        const std::optional<SavedTime> parsed = SavedTime::Parse(c.Text);
        ASSERT_TRUE(parsed) << c.Text;
        EXPECT_EQ(parsed->Utc, c.Utc) << c.Text;
        EXPECT_EQ(parsed->Offset, c.Offset) << c.Text;
        // A device that has changed time zone since reads the same instant.
        clock->SetLocalOffset(TimeSpan(9, 0, 0));
        EXPECT_EQ(SavedTime::Parse(parsed->ToIsoString())->Utc, c.Utc) << c.Text;
    }
    // An offset of 25 hours, one-digit offset minutes and month 13 are refused, not adjusted to
    // something near.
    for (const char* bad : {"2026-03-05T12:00:00+25:00", "2026-03-05T12:00:00+01:0", "2026-13-05T12:00:00Z", ""}) {
        EXPECT_FALSE(SavedTime::Parse(bad)) << bad;
    }
}

}  // namespace
