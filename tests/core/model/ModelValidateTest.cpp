/*
 * Checks which fields Arena and GameSettings complain about when validated. Each case starts from
 * a valid model, applies its edit and compares the field names that come out with the expected
 * list, in order. The names are read from the captured log, so the tests depend on the error lines
 * naming a field in single quotes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/model/Arena.h"
#include "core/model/GameSettings.h"
#include "platform/content/AssetIssues.h"
#include "platform/log/Log.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The fields each check reported, in order.
std::vector<std::string> ReportedFields(const Asset& asset) {
    LogCapture logs;
    AssetIssues issues("assets/X.json");
    asset.Validate(issues);
    std::vector<std::string> fields;
    for (const LogEntry& e : logs.Entries()) {
        // The name sits between the quotes: for field 'Blocks[1]' the search stops at the f, the
        // name begins 7 characters on, and the next quote ends it.
        const auto start = e.message.find("field '");
        if (e.level != LogLevel::Error || start == std::string::npos) continue;
        const auto from = start + 7;
        fields.push_back(e.message.substr(from, e.message.find('\'', from) - from));
    }
    // Every counted issue must have given a named field; one logged without the marker would
    // otherwise be lost unseen.
    EXPECT_EQ(static_cast<int>(fields.size()), issues.Count());
    return fields;
}

TEST(ModelValidateTest, ArenaMistakes) {
    DungeonBlockModel block;
    struct Case {
        const char* name;
        std::function<void(Arena&)> edit;
        std::vector<std::string> fields;
    };
    // The valid arena has one block at index 0, so an added null is reported as Blocks[1]. A range
    // of 400 to 400 is refused like an upside-down one: the upper end has to be greater.
    const Case cases[] = {
        {"as shipped", [](Arena&) {}, {}},
        {"no blocks", [](Arena& a) { a.Blocks.clear(); }, {"Blocks"}},
        {"an empty entry", [](Arena& a) { a.Blocks.push_back(nullptr); }, {"Blocks[1]"}},
        {"range upside down", [](Arena& a) { a.MMRRange = {900.0f, 400.0f}; }, {"MMRRange"}},
        {"range of one point", [](Arena& a) { a.MMRRange = {400.0f, 400.0f}; }, {"MMRRange"}},
        {"no blocks and no range", [](Arena& a) {
             a.Blocks.clear();
             a.MMRRange = {0.0f, 0.0f};
         }, {"Blocks", "MMRRange"}},
    };
    for (const Case& c : cases) {
        Arena arena;
        arena.Blocks = {&block};
        arena.MMRRange = {0.0f, 400.0f};
        c.edit(arena);
        EXPECT_EQ(ReportedFields(arena), c.fields) << c.name;
    }
}

TEST(ModelValidateTest, GameSettingsMistakes) {
    DungeonBlockModel block;
    CharacterModel knight;
    struct Case {
        const char* name;
        std::function<void(GameSettings&)> edit;
        std::vector<std::string> fields;
    };
    // A missing first character is reported under the list's name without an index, while the
    // third may be empty. NaN makes any ordering comparison false and infinity is greater than 0,
    // so a plain test for zero or less would let both through.
    const Case cases[] = {
        {"as shipped", [](GameSettings&) {}, {}},
        {"no player block", [](GameSettings& s) { s.PlayerDungeon = nullptr; }, {"PlayerDungeon"}},
        {"no first character", [](GameSettings& s) { s.StartingCharacters[0] = nullptr; }, {"StartingCharacters"}},
        {"later characters may be empty", [](GameSettings& s) { s.StartingCharacters[2] = nullptr; }, {}},
        {"zero regeneration", [](GameSettings& s) { s.energyPerSec = 0.0f; }, {"energyPerSec"}},
        {"negative regeneration", [](GameSettings& s) { s.energyPerSec = -1.0f; }, {"energyPerSec"}},
        {"regeneration not a number",
         [](GameSettings& s) { s.energyPerSec = std::numeric_limits<float>::quiet_NaN(); }, {"energyPerSec"}},
        {"endless regeneration",
         [](GameSettings& s) { s.energyPerSec = std::numeric_limits<float>::infinity(); }, {"energyPerSec"}},
    };
    for (const Case& c : cases) {
        GameSettings settings;
        settings.PlayerDungeon = &block;
        settings.StartingCharacters = {&knight, &knight, &knight};
        c.edit(settings);
        EXPECT_EQ(ReportedFields(settings), c.fields) << c.name;
    }
}

}  // namespace
