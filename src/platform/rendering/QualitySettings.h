#pragma once

#include <string>
#include <vector>

namespace quillon::platform {

class Engine;

// Numbered graphics quality levels (0 is the lowest). Each engine starts with the usual six
// levels at "Medium" (2); the front end reads the level and applies it. Levels asked for outside
// the range are clamped.
class QualitySettings {
public:
    QualitySettings() = delete;

    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
    static std::vector<std::string> Names();
    static int LevelCount();
    // Replaces the levels (at least one); the current level is clamped into the new range.
    static void SetNames(std::vector<std::string> names);
    // Counts level changes (for the front end to notice them) and whether the last asked for
    // expensive changes.
    static int ChangeCount();
    static bool LastChangeWasExpensive();

    static constexpr int DEFAULT_LEVEL = 2;
    static std::vector<std::string> DefaultNames();
};

}  // namespace quillon::platform
