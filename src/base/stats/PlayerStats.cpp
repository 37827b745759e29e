/*
 * Keeps counts by name in one process-wide map, created at the first call and shared by the static
 * methods.
 */
#include "base/stats/PlayerStats.h"

namespace quillon {

// The transparent std::less<> lets General look up a string_view without building a std::string.
std::map<std::string, int, std::less<>>& PlayerStats::Counters() {
    static std::map<std::string, int, std::less<>> counters;
    return counters;
}

void PlayerStats::IncrementStat(const std::string& stat, int increment) {
    Counters()[stat] += increment;
    // The prefix ends at the first '_': Kill_Big_Goblin adds to Kill_Big_Goblin and Kill, not to
    // Kill_Big.
    const std::size_t underscore = stat.find('_');
    if (underscore != std::string::npos) Counters()[stat.substr(0, underscore)] += increment;
}

int PlayerStats::General(std::string_view stat) {
    // Uses find rather than operator[], so asking for an uncounted statistic adds no entry.
    auto it = Counters().find(stat);
    return it == Counters().end() ? 0 : it->second;
}

void PlayerStats::Clear() { Counters().clear(); }

}  // namespace quillon
