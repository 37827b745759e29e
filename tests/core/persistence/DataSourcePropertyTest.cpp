/*
 * Checks the text serializers and the DataSourceProperty built on them. A property joins a key, a
 * data source, a serializer and a default factory. Writing turns the value into text under the
 * key; reading parses that text and falls back to the default if the key is missing or the text
 * does not parse. With auto-flush the constructor stores the default under a missing key and
 * writes are saved at once; without it a read leaves the store alone. The fixture supplies an
 * empty memory store, whose save count shows when a flush happened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/persistence/DataSourceExt.h"
#include "core/persistence/DataSourceProperty.h"
#include "core/persistence/DateTimeSerializer.h"
#include "core/persistence/IntSerializer.h"
#include "core/persistence/JsonTextSerializer.h"
#include "core/persistence/LongSerializer.h"
#include "core/persistence/PreferencesDataSource.h"
#include "platform/time/Clock.h"
#include "platform/storage/MemoryPreferencesStore.h"
#include "platform/storage/PlayerPrefs.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The field list decides which members are written and in which order, here Level before Name.
struct Record {
    int Level = 0;
    std::string Name;
    QUILLON_JSON_FIELDS(Record, Level, Name)
};

// A fresh memory store behind PlayerPrefs and a clock that stands still.
class PersistenceTest : public ::testing::Test {
protected:
    // Declared first so that the memory store is behind PlayerPrefs before `source_` is built and
    // is the last of the three to go.
    ScopedPreferencesStore prefs_;
    ScopedManualClock clock_{DateTime(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc)};
    std::shared_ptr<IDataSource> source_ = std::make_shared<PreferencesDataSource>();

    MemoryPreferencesStore& Store() { return *prefs_.Memory(); }
};

TEST(IntSerializerTest, ReadsDecimalTextWithWhiteSpaceAndSignAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The whole text has to be one number: white space around it and a leading sign are accepted,
    // while inner spaces, trailing letters and fractions are not. The range is exact, so
    // 2147483647 is read and 2147483648 is refused.
    const Case cases[] = {
        {"12", true, 12},          {" -7 ", true, -7},       {"+5", true, 5},
        {"\t42\n", true, 42},      {"2147483647", true, std::numeric_limits<int>::max()},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},  {"-2147483649", false, 0}, {"12ab", false, 0},
        {"", false, 0},            {"   ", false, 0},        {"+", false, 0},
        {"1 2", false, 0},         {"1.0", false, 0},        {"0x10", false, 0},
        {"99999999999999999999", false, 0},
    };
    IntSerializer serializer;
    for (const Case& c : cases) {
        // The starting value 99 shows that a failed read sets the output to 0 and does not leave
        // it alone.
        int value = 99;
        EXPECT_EQ(serializer.TryDeserialize(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(serializer.Serialize(-15), "-15");
    EXPECT_EQ(serializer.Serialize(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(LongSerializerTest, RoundTripsTheWholeRangeAndFailsWithZero) {
    LongSerializer serializer;
    // The smallest value has no positive counterpart in 64 bits, so a reader that parsed the
    // digits first and negated them afterwards would fail on it.
    for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{0},
                           std::numeric_limits<std::int64_t>::max()}) {
        std::int64_t back = 7;
        ASSERT_TRUE(serializer.TryDeserialize(serializer.Serialize(v), back));
        EXPECT_EQ(back, v);
    }
    std::int64_t value = 7;
    // One above the largest 64-bit value: refused, not wrapped round to a negative number.
    EXPECT_FALSE(serializer.TryDeserialize("9223372036854775808", value));
    EXPECT_EQ(value, 0);
    value = 7;
    EXPECT_FALSE(serializer.TryDeserialize("abc", value));
    EXPECT_EQ(value, 0);
}

TEST(DateTimeSerializerTest, WritesTicksAndReadsThemBackWithoutKind) {
    DateTimeSerializer serializer;
    const DateTime utc(2025, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc);
    // Only the tick count is written. The kind is not part of the text, so a UTC time comes back
    // as Unspecified.
    const std::string text = serializer.Serialize(utc);
    EXPECT_EQ(text, std::to_string(utc.Ticks()));

    DateTime back;
    ASSERT_TRUE(serializer.TryDeserialize(text, back));
    EXPECT_EQ(back.Ticks(), utc.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);

    // Out of the representable range or not a number: zero time and false.
    for (const std::string& bad : {std::string("-1"), std::to_string(DateTime::MAX_TICKS + 1), std::string("12:00"),
                                  std::string("")}) {
        DateTime value(2000, 1, 1);
        EXPECT_FALSE(serializer.TryDeserialize(bad, value)) << bad;
        EXPECT_EQ(value.Ticks(), 0) << bad;
    }
    // The upper limit is inclusive: MAX_TICKS is read, and one tick more was refused above.
    DateTime last;
    EXPECT_TRUE(serializer.TryDeserialize(std::to_string(DateTime::MAX_TICKS), last));
    EXPECT_EQ(last, DateTime::MaxValue());
}

TEST(JsonTextSerializerTest, StrictReadingFailsOnUnknownMembersAndReportsToTheHandler) {
    std::vector<std::string> errors;
    JsonTextSerializer<Record> serializer(
        [&](const JsonTextSerializer<Record>&, const JsonError& error) { errors.push_back(error.ToString()); });

    EXPECT_EQ(serializer.Serialize(Record{3, "x"}), R"({"Level":3,"Name":"x"})");

    Record record;
    // A missing member is accepted, unlike an unknown one, which fails below.
    EXPECT_TRUE(serializer.TryDeserialize(R"({"Level":4})", record));
    EXPECT_EQ(record.Level, 4);
    EXPECT_TRUE(errors.empty());

    // One text for each way to fail: unknown member, wrong value type, wrong outer type, cut-off
    // object, empty text and trailing letters. The count of 6 below means one report for each
    // failed read.
    for (const char* bad : {R"({"Level":4,"Extra":1})", R"({"Level":"four"})", "[1]", "{", "", "12ab"}) {
        EXPECT_FALSE(serializer.TryDeserialize(bad, record)) << bad;
    }
    EXPECT_EQ(errors.size(), 6u);

    // For a dictionary every member is a key, so the same text parses.
    JsonTextSerializer<std::map<std::string, int>> dict;
    std::map<std::string, int> map;
    ASSERT_TRUE(dict.TryDeserialize(R"({"Level":4,"Extra":1})", map));
    EXPECT_EQ(map, (std::map<std::string, int>{{"Extra", 1}, {"Level", 4}}));
    // std::map keeps its keys sorted, so Extra is written before Level although the text that was
    // read had them the other way round.
    EXPECT_EQ(dict.Serialize(map), R"({"Extra":1,"Level":4})");
}

TEST_F(PersistenceTest, DateTimePropertyStoresTheConstructionInstantOnAnEmptyStore) {
    // Taken before the property exists, and equal to the instant it stores only because the clock
    // stands still until it is advanced below.
    const DateTime constructedAt = DateTime::UtcNow();
    auto property = DataSourceExt::DateTimeProperty(source_, "EnergyRegen");

    // Constructing the property on a missing key ran the factory, stored its result and flushed
    // once.
    EXPECT_EQ(PlayerPrefs::GetString("EnergyRegen"), std::to_string(constructedAt.Ticks()));
    EXPECT_EQ(Store().SaveCount(), 1u);
    EXPECT_FALSE(Store().HasUnsavedChanges());

    clock_->Advance(TimeSpan::FromHours(5));
    EXPECT_EQ(property.Value(), constructedAt) << "the read returns the stored instant, not the time of the read";
    EXPECT_EQ(property.GetDefaultValue(), DateTime::UtcNow()) << "the factory runs anew on each call";

    // A second property on a key already present writes nothing.
    auto again = DataSourceExt::DateTimeProperty(source_, "EnergyRegen");
    EXPECT_EQ(Store().SaveCount(), 1u);
    EXPECT_EQ(again.Value(), constructedAt);
}

TEST_F(PersistenceTest, IntPropertyWithoutAutoFlushNeverWritesOnRead) {
    int calls = 0;
    auto property = DataSourceExt::ToIntProperty(
        source_, "OutcomeStreak", [&] { return 40 + ++calls; }, false);

    // HasValue does not run the factory, since the read after it still gets 40 + 1. RawValue does
    // run it and returns the third result as the text "43".
    EXPECT_FALSE(property.HasValue());
    EXPECT_EQ(property.Value(), 41);
    EXPECT_EQ(property.Value(), 42) << "the factory runs on every read";
    EXPECT_EQ(property.RawValue(), "43");
    EXPECT_FALSE(PlayerPrefs::HasKey("OutcomeStreak"));
    EXPECT_EQ(Store().SaveCount(), 0u);

    property.SetValue(7);
    EXPECT_EQ(PlayerPrefs::GetString("OutcomeStreak"), "7");
    EXPECT_EQ(Store().SaveCount(), 0u) << "no flush without auto-flush";
    EXPECT_EQ(property.Value(), 7);

    property.SetAutoFlush(true);
    // The second argument holds back the flush for this one call although auto-flush is on; the
    // plain SetValue after it accounts for the single save.
    property.SetValue(8, true);
    EXPECT_EQ(Store().SaveCount(), 0u) << "flush held back";
    property.SetValue(9);
    EXPECT_EQ(Store().SaveCount(), 1u);
}

TEST_F(PersistenceTest, UnparsableTextReadsAsDefaultAndSafeLoadRepairsIt) {
    auto property = DataSourceExt::ToIntProperty(source_, "last_game_quality_settings", [] { return 1; }, true);
    EXPECT_EQ(PlayerPrefs::GetString("last_game_quality_settings"), "1");

    // Written past the property, as text that its serializer refuses.
    PlayerPrefs::SetString("last_game_quality_settings", "12ab");
    EXPECT_EQ(property.Value(), 1);
    // TryLoad does not use the property's default: on failure the output is 0, while Value() gives
    // 1 for the same text.
    int loaded = -1;
    EXPECT_FALSE(property.TryLoad(loaded));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(property.RawValue(), "12ab") << "the bad text stays until something writes the key";

    const std::size_t saves = Store().SaveCount();
    // SafeLoad prefers the given backup, 5, to the property's default, 1, and writes it over the
    // bad text, which costs one save.
    EXPECT_EQ(property.SafeLoad(5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("last_game_quality_settings"), "5");
    EXPECT_EQ(Store().SaveCount(), saves + 1);

    int backups = 0;
    EXPECT_EQ(property.SafeLoad(DataSourceProperty<int>::Factory([&] { return ++backups; })), 5);
    EXPECT_EQ(backups, 0) << "a stored value that parses needs no backup";
}

TEST_F(PersistenceTest, SafeLoadOnAMissingKeyStoresTheBackupOnce) {
    // With no default factory and auto-flush off, construction leaves the key missing, which is
    // the state SafeLoad has to handle here.
    DataSourceProperty<int> property("k", source_, std::make_shared<IntSerializer>(), nullptr, false);
    int calls = 0;
    // The factory counts its calls: a second run for the stored copy would put 20 in the store,
    // not the 10 that is returned.
    EXPECT_EQ(property.SafeLoad(DataSourceProperty<int>::Factory([&] { return 10 * ++calls; })), 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "10");
    EXPECT_EQ(property.Value(), 10);
}

TEST_F(PersistenceTest, ClearOnADictionaryLeavesAnEmptyObject) {
    auto duplicates = DataSourceExt::ToDictProperty<std::string, int>(source_, "Ability_Duplicates");
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), "{}");

    auto map = duplicates.Value();
    map["Fireball (AbilityModel)"] = 3;
    map["Slash (AbilityModel)"] = 1;
    duplicates.SetValue(map);
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), R"j({"Fireball (AbilityModel)":3,"Slash (AbilityModel)":1})j");
    EXPECT_EQ(duplicates.Value(), map);

    // Clear writes the default and does not remove the key, so HasValue stays true and the text
    // goes back to "{}".
    duplicates.Clear();
    EXPECT_TRUE(duplicates.HasValue());
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), "{}");
    EXPECT_TRUE(duplicates.Value().empty());

    PlayerPrefs::SetString("Ability_Duplicates", R"({"a":"not a number"})");
    EXPECT_TRUE(duplicates.Value().empty()) << "wrong shape reads as the default";
}

TEST_F(PersistenceTest, PropertiesSharingAKeySeeEachOthersWrites) {
    // The two overloads take the same parts in a different order. The second property finds the
    // key that the first one stored.
    auto a = DataSourceExt::CreateProperty<int>(source_, "shared", std::make_shared<IntSerializer>());
    auto b = DataSourceExt::CreateProperty<int>(std::make_shared<IntSerializer>(), "shared", source_);
    EXPECT_EQ(PlayerPrefs::GetString("shared"), "0") << "zero default stored at construction";
    // A write through one property is what the other one reads next, so neither may hold on to a
    // value it has read or written before.
    a.SetValue(12);
    EXPECT_EQ(b.Value(), 12);
    b.SetValue(-3);
    EXPECT_EQ(a.Value(), -3);
}

TEST_F(PersistenceTest, RecordPropertyDefaultsToNullAndRejectsUnknownMembers) {
    // The optional separates "no record" from a record with default fields: the default is stored
    // as JSON null and read back as an empty optional.
    auto property = DataSourceExt::CreateProperty<std::optional<Record>>(
        source_, "record", std::make_shared<JsonTextSerializer<std::optional<Record>>>());
    EXPECT_EQ(PlayerPrefs::GetString("record"), "null");
    EXPECT_FALSE(property.Value().has_value());

    property.SetValue(Record{2, "b"});
    ASSERT_TRUE(property.Value().has_value());
    EXPECT_EQ(property.Value()->Name, "b");

    PlayerPrefs::SetString("record", R"({"Level":2,"Name":"b","Gone":true})");
    EXPECT_FALSE(property.Value().has_value()) << "a member the record lacks makes the text unreadable";
}

TEST_F(PersistenceTest, UtcTimeRoundTripsByTicks) {
    auto property = DataSourceExt::DateTimeProperty(source_, "t");
    // The extra ticks make this a time that only an exact tick count brings back.
    const DateTime written = DateTime(2030, 6, 1, 12, 0, 0, 1, DateTimeKind::Utc).AddTicks(3);
    property.SetValue(written);
    const DateTime read = property.Value();
    // The two compare equal although the one read has lost its kind, so equality goes by ticks.
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.Ticks(), written.Ticks());
    EXPECT_EQ(read.Kind(), DateTimeKind::Unspecified);
}

TEST_F(PersistenceTest, NullKeyIsAProgrammingError) {
    try {
        DataSourceProperty<int> property(std::nullopt, source_, std::make_shared<IntSerializer>());
        // FAIL leaves the test, so the check after the catch is reached only if the constructor
        // threw.
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "key");
    }
    // The key is checked before the default is stored, so a refused property leaves nothing
    // behind.
    EXPECT_EQ(Store().Table().Size(), 0u);
}

}  // namespace
