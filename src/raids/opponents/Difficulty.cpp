/*
 * Gives the text for a difficulty, as used in log messages; a value outside 1 to 6, possible
 * through a cast, yields "Unknown".
 */
#include "raids/opponents/Difficulty.h"

namespace quillon {

std::string_view ToString(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::VeryEasy: return "VeryEasy";
        case Difficulty::Easy: return "Easy";
        case Difficulty::Medium: return "Medium";
        case Difficulty::Challenging: return "Challenging";
        case Difficulty::Hard: return "Hard";
        case Difficulty::Impossible: return "Impossible";
    }
    return "Unknown";
}

}  // namespace quillon
