/*
 * Feeds awkward texts to the JSON reader and to the SQLite preferences store, which have different
 * duties. The reader must return a value or a reason and never throw, while the store must give
 * back the same bytes without judging them. Both use the HostileTexts list, built for the reader's
 * depth limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/Json.h"
#include "platform/storage/SqlitePreferencesStore.h"
#include "platform/storage/StoreFiles.h"
#include "support/HostileTexts.h"

using namespace quillon::platform;
using quillon::testing::HostileTexts;

namespace {

struct Record {
    int Level = 1;
    std::vector<bool> Flags;
    float Volume = 0.5f;
    QUILLON_JSON_FIELDS(Record, Level, Flags, Volume)
};

// The reader never throws and never crashes: it gives a value or a reason, and typed reads of a
// value of the wrong kind fail with a reason too.
TEST(HostileTextTest, TheReaderGivesAValueOrAReason) {
    for (const auto& hostile : HostileTexts(Json::MAX_DEPTH)) {
        SCOPED_TRACE(hostile.Name);
        JsonError error;
        std::optional<JsonValue> value;
        ASSERT_NO_THROW(value = Json::Parse(hostile.Text, &error));
        EXPECT_EQ(value.has_value(), hostile.Parses) << error.Message;
        if (!value) {
            EXPECT_FALSE(error.Message.empty());
        }

        std::vector<bool> list;
        Record record;
        // The results are ignored, since they depend on the text; only an exception fails the test
        // here.
        ASSERT_NO_THROW(Json::Deserialize(hostile.Text, list, JsonReadMode::Strict, &error));
        ASSERT_NO_THROW(Json::Deserialize(hostile.Text, record, JsonReadMode::Strict, &error));
    }
}

TEST(HostileTextTest, LimitsAndRangesAreNamed) {
    JsonError error;
    // One level past the limit. The message check spells out 256, so it has to change together
    // with MAX_DEPTH.
    EXPECT_FALSE(Json::Parse(quillon::testing::Nested(Json::MAX_DEPTH + 1, "[", "", "]"), &error));
    EXPECT_NE(error.Message.find("deeper than 256 levels"), std::string::npos) << error.Message;
    // The explicit length of 5 keeps the NUL, where a plain literal would end. The first {} takes
    // offsets 0 and 1, so the NUL is at 2.
    EXPECT_FALSE(Json::Parse(std::string("{}\0{}", 5), &error));
    EXPECT_NE(error.Message.find("NUL byte at offset 2"), std::string::npos) << error.Message;
    // 1e400 is too large even for a double, so parsing itself fails.
    EXPECT_FALSE(Json::Parse("[1e400]", &error));
    EXPECT_NE(error.Message.find("number overflow"), std::string::npos) << error.Message;

    Record record;
    // 1e300 fits a double but not a float, so the text parses and only the typed read fails, which
    // can then name the member.
    EXPECT_FALSE(Json::Deserialize(R"({"Volume": 1e300})", record, JsonReadMode::Strict, &error));
    EXPECT_EQ(error.Path, "Volume");
    EXPECT_NE(error.Message.find("out of range"), std::string::npos) << error.Message;
    // This decimal lies slightly above the exact largest float but rounds to it, so the range
    // check has to let it through.
    EXPECT_TRUE(Json::Deserialize(R"({"Volume": 3.4028235e38})", record)) << "the largest float, as written";
}

// The store keeps any text byte for byte, whatever it holds; reading it is the reader's job.
TEST(HostileTextTest, TheStoreKeepsEveryTextByteForByte) {
    const auto dir = quillon::testing::FreshStoreDir();
    const auto texts = HostileTexts(Json::MAX_DEPTH);
    {
        // The inner scope closes the first store, so the second one has to read from disk.
        auto store = SqlitePreferencesStore::OpenInDataDir(dir);
        for (const auto& hostile : texts) store->SetString(hostile.Name, hostile.Text);
    }
    auto store = SqlitePreferencesStore::OpenInDataDir(dir);
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& hostile : texts) {
        // Comparing inside EXPECT_TRUE makes a failure print the entry's name instead of the whole
        // text.
        EXPECT_TRUE(store->GetString(hostile.Name) == hostile.Text) << hostile.Name;
    }
}

}  // namespace
