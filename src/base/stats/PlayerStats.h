#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quillon {

// The player's counted statistics ("Cast_" + action, "Kill_" + enemy, ...). Counting adds to the
// statistic and, for a name with a '_', to its prefix too (Kill_Goblin also counts Kill). Held in
// memory for the run; the missions read them.
class PlayerStats {
public:
    PlayerStats() = delete;

    static void IncrementStat(const std::string& stat, int increment);
    // The general counter of a statistic; 0 when never counted.
    static int General(std::string_view stat);
    // Forgets every counter (tests, a new run).
    static void Clear();

private:
    static std::map<std::string, int, std::less<>>& Counters();
};

}  // namespace quillon
