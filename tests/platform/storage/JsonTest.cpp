/*
 * Pins down the JSON text that records are written as, and how that text is read back in lenient
 * and strict mode. The types in the records namespace declare their JSON members by macro or by a
 * QuillonJsonFields function, and the tests pass them through Json::Serialize and
 * Json::Deserialize. Expected texts are compared exactly, so a change in member names, order or
 * number format shows up here. The fixture fixes the clock and the UTC offset, because local times
 * are written with their offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/storage/Json.h"

using namespace quillon::platform;

namespace records {

// Written to JSON as the number, both as a value and as a map key.
enum class Difficulty { VeryEasy = 1, Easy = 2, Medium = 3 };

using Building = std::tuple<std::string, int, int, OrderedMap<std::string, int>, TimeSpan, TimeSpan>;

struct SaveRecord {
    std::string Version;
    bool NewUser = true;
    std::string Avatar;
    OrderedMap<std::string, int> Resources;
    std::vector<Building> OccuipersStatus;
    OrderedMap<std::string, int> Upgrades;
    DateTime LastLogin;
    QUILLON_JSON_FIELDS(SaveRecord, Version, NewUser, Avatar, Resources, OccuipersStatus, Upgrades, LastLogin)
};

// Holds one member of each kind the reader handles. Several defaults are not zero, so a test can
// tell a member that kept its default from one that was reset.
struct Settings {
    int Level = 7;
    float Volume = 0.5f;
    double Ratio = 0.25;
    Difficulty Mode = Difficulty::Medium;
    std::optional<int> Limit;
    // A pointer lets the type contain itself, which gives the tests nested paths such as
    // Child.Limit.
    std::shared_ptr<Settings> Child;
    std::vector<bool> Flags;
    std::map<int, std::string> Names;
    std::map<Difficulty, int> Wins;
    std::pair<int, std::string> Pair;

private:
    int _secret = 3;

public:
    int Secret() const { return _secret; }
    // Being a friend gives this function access to the private _secret. The pointer parameter is
    // unnamed and only selects the type, so no Settings object is needed to list the fields.
    friend auto QuillonJsonFields(const Settings*) {
        return JsonType("Settings", JsonField("Level", &Settings::Level), JsonField("Volume", &Settings::Volume),
                        JsonField("Ratio", &Settings::Ratio), JsonField("Mode", &Settings::Mode),
                        JsonField("Limit", &Settings::Limit), JsonField("Child", &Settings::Child),
                        JsonField("Flags", &Settings::Flags), JsonField("Names", &Settings::Names),
                        JsonField("Wins", &Settings::Wins), JsonField("Pair", &Settings::Pair),
                        JsonField("_secret", &Settings::_secret));
    }
};

struct Base {
    int Id = 0;
};

struct Derived : Base {
    std::string Name;
};
// The macro stands outside the type and can list the inherited Id next to Derived's own Name.
QUILLON_JSON_TYPE(Derived, Id, Name)

struct Empty {
    QUILLON_JSON_FIELDS(Empty)
};

}  // namespace records

using namespace records;

namespace {

class JsonTest : public ::testing::Test {
protected:
    // Sets the local offset to one hour ahead of UTC, so the expected "+01:00" does not depend on
    // the machine's time zone.
    ScopedManualClock clock{DateTime(2026, 3, 5, 17, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0)};
};

SaveRecord SampleRecord() {
    SaveRecord record;
    record.Version = "0.1.0";
    record.NewUser = false;
    record.Avatar = "Knight";
    // Gold goes in before Crystal, against alphabetical order, so the expected text also shows
    // that insertion order is kept.
    record.Resources["Gold"] = 120;
    record.Resources["Crystal"] = 3;
    // The two spans cover both written forms: 90.5 seconds becomes "00:01:30.5000000", and 2 days
    // 3 hours becomes "2.03:00:00" with the days before a dot.
    record.OccuipersStatus.emplace_back("Mine", 2, 1, OrderedMap<std::string, int>{{"Mine_speed0.5", 2}},
                                        TimeSpan::FromSeconds(90.5), TimeSpan(2, 3, 0, 0));
    // A tick is 100 ns, so 1,234,567 ticks give the fraction .1234567 and use all seven digits.
    // SpecifyKind marks the time as local without shifting it.
    record.LastLogin = DateTime::SpecifyKind(DateTime(2026, 3, 5, 18, 4, 9).AddTicks(1'234'567), DateTimeKind::Local);
    return record;
}

TEST_F(JsonTest, IndentedRecordMatchesTheStoredForm) {
    // Tuple elements have no names of their own and are written as Item1, Item2 and so on,
    // counting from 1. The empty Upgrades map stays on one line as {}.
    const char* expected = R"({
  "Version": "0.1.0",
  "NewUser": false,
  "Avatar": "Knight",
  "Resources": {
    "Gold": 120,
    "Crystal": 3
  },
  "OccuipersStatus": [
    {
      "Item1": "Mine",
      "Item2": 2,
      "Item3": 1,
      "Item4": {
        "Mine_speed0.5": 2
      },
      "Item5": "00:01:30.5000000",
      "Item6": "2.03:00:00"
    }
  ],
  "Upgrades": {},
  "LastLogin": "2026-03-05T18:04:09.1234567+01:00"
})";
    EXPECT_EQ(Json::Serialize(SampleRecord(), JsonFormat::Indented), expected);
    EXPECT_EQ(Json::Serialize(SampleRecord().Resources), R"({"Gold":120,"Crystal":3})");
}

TEST_F(JsonTest, RecordRoundTripsInBothModes) {
    const SaveRecord written = SampleRecord();
    for (JsonFormat format : {JsonFormat::Compact, JsonFormat::Indented}) {
        for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict}) {
            SaveRecord read;
            JsonError error;
            ASSERT_TRUE(Json::Deserialize(Json::Serialize(written, format), read, mode, &error)) << error.ToString();
            // SaveRecord has no equality operator, so the written texts stand in for comparing all
            // fields.
            EXPECT_EQ(Json::Serialize(read), Json::Serialize(written));
            EXPECT_EQ(read.LastLogin.Kind(), DateTimeKind::Local);
            EXPECT_EQ(read.LastLogin, written.LastLogin);
            // Index 4 of the tuple is the member written as Item5.
            EXPECT_EQ(std::get<4>(read.OccuipersStatus[0]), TimeSpan::FromSeconds(90.5));
        }
    }
}

TEST_F(JsonTest, LenientKeepsDefaultsForMissingMembersAndIgnoresExtraOnes) {
    Settings settings;
    // Inside Pair only Item2 is given, so the first element keeps its 0: a partly filled tuple
    // merges in the same way as a record.
    ASSERT_TRUE(Json::Deserialize(R"({"Volume": 0.75, "Unknown": {"deep": [1, 2]}, "Pair": {"Item2": "b"}})", settings));
    EXPECT_EQ(settings.Level, 7);
    EXPECT_EQ(settings.Volume, 0.75f);
    EXPECT_EQ(settings.Mode, Difficulty::Medium);
    EXPECT_EQ(settings.Pair, std::make_pair(0, std::string("b")));
    // Member names match ignoring case when there is no exact match.
    ASSERT_TRUE(Json::Deserialize(R"({"level": 9})", settings));
    EXPECT_EQ(settings.Level, 9);
}

// The path names the nested place of the extra member, while the message names the member and its
// type. A pair is reported as 'Tuple'.
TEST_F(JsonTest, StrictNamesTheMemberTheTypeLacks) {
    struct Case {
        const char* text;
        const char* path;
        const char* member;
    } cases[] = {
        {R"({"Level": 1, "Unknown": 2})", "Unknown", "'Unknown' on object of type 'Settings'"},
        {R"({"Child": {"Extra": true}})", "Child.Extra", "'Extra' on object of type 'Settings'"},
        {R"({"Pair": {"Item3": 1}})", "Pair.Item3", "'Item3' on object of type 'Tuple'"},
    };
    for (const Case& c : cases) {
        Settings settings;
        JsonError error;
        EXPECT_FALSE(Json::Deserialize(c.text, settings, JsonReadMode::Strict, &error)) << c.text;
        EXPECT_EQ(error.Path, c.path);
        EXPECT_NE(error.Message.find(c.member), std::string::npos) << error.Message;
        // Lenient mode must accept the same text, which proves that the extra member alone made
        // the strict read fail.
        Settings lenient;
        EXPECT_TRUE(Json::Deserialize(c.text, lenient, JsonReadMode::Lenient)) << c.text;
    }
    // A map has no fixed members: every member is a key, in strict mode too.
    std::map<std::string, int> map;
    EXPECT_TRUE(Json::Deserialize(R"({"anything": 1, "else": 2})", map, JsonReadMode::Strict));
    EXPECT_EQ(map.size(), 2u);
}

TEST_F(JsonTest, WrongShapesFailWithThePath) {
    // These texts fail in lenient mode too. 3000000000 is above the int maximum of 2147483647, and
    // 1.5 is refused rather than cut to 1. The path is empty when the root has the wrong shape or
    // the text itself is cut short.
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"Level": "seven"})", "Level"},
        {R"({"Level": 1.5})", "Level"},
        {R"({"Level": 3000000000})", "Level"},
        {R"({"Flags": [true, 1]})", "Flags[1]"},
        {R"({"Names": {"x": "a"}})", "Names.x"},
        {R"({"Child": {"Limit": "no"}})", "Child.Limit"},
        {R"({"Volume": null})", "Volume"},
        {R"([1, 2])", ""},
        {R"({"Level": 1)", ""},
    };
    for (const Case& c : cases) {
        Settings settings;
        JsonError error;
        EXPECT_FALSE(Json::Deserialize(c.text, settings, JsonReadMode::Lenient, &error)) << c.text;
        EXPECT_EQ(error.Path, c.path) << c.text;
        EXPECT_FALSE(error.Message.empty());
    }
    SaveRecord record;
    JsonError error;
    // 99 minutes is out of range for a span. The expected path joins the list index and the tuple
    // member.
    EXPECT_FALSE(Json::Deserialize(R"({"OccuipersStatus": [{"Item5": "1:99:00"}]})", record, JsonReadMode::Lenient, &error));
    EXPECT_EQ(error.Path, "OccuipersStatus[0].Item5");
    EXPECT_FALSE(Json::Deserialize(R"({"LastLogin": "yesterday"})", record, JsonReadMode::Lenient, &error));
    EXPECT_EQ(error.Path, "LastLogin");
}

TEST_F(JsonTest, ValueKindsRoundTrip) {
    Settings settings;
    settings.Level = -4;
    // Has to be written as 0.1, the shortest text that gives the same float, and not with the
    // extra digits it gains as a double.
    settings.Volume = 0.1f;
    settings.Ratio = 1.0 / 3.0;
    settings.Mode = Difficulty::Easy;
    settings.Limit = 12;
    settings.Child = std::make_shared<Settings>();
    settings.Child->Level = 99;
    settings.Flags = {true, false, true};
    // JSON keys are always strings, so the integer keys become "-1" and "2" and have to be parsed
    // again on reading.
    settings.Names = {{-1, "minus"}, {2, "two"}};
    settings.Wins = {{Difficulty::VeryEasy, 5}};
    settings.Pair = {1, "one"};

    const std::string text = Json::Serialize(settings);
    EXPECT_NE(text.find(R"("Volume":0.1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Mode":2,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Names":{"-1":"minus","2":"two"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Wins":{"1":5})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Pair":{"Item1":1,"Item2":"one"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("_secret":3)"), std::string::npos) << text;

    Settings read;
    read.Limit.reset();
    // Strict mode proves that every member the writer produces is known to the reader, the private
    // _secret included.
    ASSERT_TRUE(Json::Deserialize(text, read, JsonReadMode::Strict));
    EXPECT_EQ(Json::Serialize(read), text);
    EXPECT_EQ(read.Volume, 0.1f);
    EXPECT_EQ(read.Ratio, 1.0 / 3.0);
    ASSERT_TRUE(read.Child);
    EXPECT_EQ(read.Child->Level, 99);
    EXPECT_EQ(read.Child->Child, nullptr);

    // Null reads as empty for optionals, pointers, lists and maps.
    ASSERT_TRUE(Json::Deserialize(R"({"Limit": null, "Child": null, "Flags": null, "Names": null})", read));
    // read still held 12, a child, flags and names from the previous read, so null has to clear
    // old values and not just skip the member.
    EXPECT_FALSE(read.Limit.has_value());
    EXPECT_EQ(read.Child, nullptr);
    EXPECT_TRUE(read.Flags.empty());
    EXPECT_TRUE(read.Names.empty());
}

TEST_F(JsonTest, FloatsReadBackEqual) {
    // Covers edge cases: 16777217 is 2^24 + 1, which a float can only hold as 16777216, followed
    // by the largest float, the smallest normal one, the smallest subnormal and negative zero.
    const float floats[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -0.0f, 123456.789f};
    for (float value : floats) {
        float back = 0;
        ASSERT_TRUE(Json::Deserialize(Json::Serialize(value), back));
        // -0.0f compares equal to 0.0f, so a lost sign would go unnoticed without this check.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        EXPECT_EQ(back, value) << Json::Serialize(value);
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1e308, 5e-324, 2.0};
    for (double value : doubles) {
        double back = 0;
        ASSERT_TRUE(Json::Deserialize(Json::Serialize(value), back));
        EXPECT_EQ(back, value) << Json::Serialize(value);
    }
    // A whole number keeps its ".0", so it still reads as floating point in the text.
    EXPECT_EQ(Json::Serialize(2.0f), "2.0");
    const float specials[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float value : specials) {
        float back = 0;
        ASSERT_TRUE(Json::Deserialize(Json::Serialize(value), back));
        EXPECT_EQ(back, value);
    }
    // NaN is checked apart from the infinities because it never equals itself. JSON has no number
    // for it, so it is written as a string.
    float nan = 0;
    EXPECT_EQ(Json::Serialize(std::numeric_limits<float>::quiet_NaN()), R"("NaN")");
    ASSERT_TRUE(Json::Deserialize(R"("NaN")", nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST_F(JsonTest, MapsKeepInsertionOrderAndListsKeepOrder) {
    OrderedMap<std::string, int> map;
    map["zeta"] = 1;
    map["alpha"] = 2;
    map["mid"] = 3;
    EXPECT_EQ(Json::Serialize(map), R"({"zeta":1,"alpha":2,"mid":3})");
    OrderedMap<std::string, int> back;
    ASSERT_TRUE(Json::Deserialize(R"({"b":1,"a":2})", back));
    // In alphabetical order "a" would come first, so this shows that reading keeps the order of
    // the text.
    EXPECT_EQ(back.begin()->first, "b");
    std::vector<bool> retention;
    ASSERT_TRUE(Json::Deserialize("[false,false,true]", retention, JsonReadMode::Strict));
    EXPECT_EQ(retention, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Json::Serialize(retention), "[false,false,true]");
    std::map<int, int> bad;
    JsonError error;
    // The whole key has to be a number; reading the leading 1 and dropping the "x" would hide a
    // damaged key.
    EXPECT_FALSE(Json::Deserialize(R"({"1x": 2})", bad, JsonReadMode::Lenient, &error));
    EXPECT_EQ(error.Path, "1x");
}

TEST_F(JsonTest, BaseFieldsEmptyTypesAndUnreadableText) {
    Derived derived;
    derived.Id = 4;
    derived.Name = "four";
    // Members come out in the order the macro lists them.
    EXPECT_EQ(Json::Serialize(derived), R"({"Id":4,"Name":"four"})");
    Derived back;
    // Strict mode refuses extra members but not missing ones, so leaving out Name is fine.
    ASSERT_TRUE(Json::Deserialize(R"({"Id":5})", back, JsonReadMode::Strict));
    EXPECT_EQ(back.Id, 5);
    EXPECT_EQ(Json::Serialize(Empty{}), "{}");
    EXPECT_EQ(Json::Serialize(Empty{}, JsonFormat::Indented), "{}");
    Empty empty;
    // The type has no members, so any member at all counts as unknown.
    EXPECT_FALSE(Json::Deserialize(R"({"x":1})", empty, JsonReadMode::Strict));

    // Text that is not valid UTF-8 is written with replacement characters instead of failing.
    std::string name = "bad\xff";
    // The single invalid byte FF becomes U+FFFD, which takes the three bytes EF BF BD in UTF-8.
    EXPECT_EQ(Json::Serialize(name), "\"bad\xEF\xBF\xBD\"");
    JsonError error;
    std::string out;
    EXPECT_FALSE(Json::Deserialize("", out, JsonReadMode::Lenient, &error));
    EXPECT_FALSE(error.Message.empty());
}

TEST_F(JsonTest, DateTimeKindsInJson) {
    // readBack is separate from time because the kind can change on the way: 18:04:09Z is written
    // as UTC but comes back as 19:04:09 local. A time without a suffix is neither shifted nor
    // given a kind.
    struct Case {
        DateTime time;
        const char* json;
        DateTime readBack;
    } cases[] = {
        // "Z" and an offset both read back as local time (here UTC+1).
        {DateTime(2026, 3, 5, 18, 4, 9, DateTimeKind::Utc), R"("2026-03-05T18:04:09Z")",
         DateTime(2026, 3, 5, 19, 4, 9, DateTimeKind::Local)},
        {DateTime(2026, 3, 5, 18, 4, 9, DateTimeKind::Local), R"("2026-03-05T18:04:09+01:00")",
         DateTime(2026, 3, 5, 18, 4, 9, DateTimeKind::Local)},
        {DateTime(2026, 3, 5, 18, 4, 9), R"("2026-03-05T18:04:09")", DateTime(2026, 3, 5, 18, 4, 9)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::Serialize(c.time), c.json);
        DateTime back;
        ASSERT_TRUE(Json::Deserialize(c.json, back));
        EXPECT_EQ(back, c.readBack) << c.json;
        EXPECT_EQ(back.Kind(), c.readBack.Kind()) << c.json;
    }
}

}  // namespace
