#pragma once

#include <string_view>

#include "platform/content/ContentFields.h"

namespace quillon {

// How hard a raid's opponent is meant to be.
enum class Difficulty : int { VeryEasy = 1, Easy = 2, Medium = 3, Challenging = 4, Hard = 5, Impossible = 6 };

QUILLON_ENUM_NAMES(Difficulty, VeryEasy, Easy, Medium, Challenging, Hard, Impossible)

// The member name ("Hard").
std::string_view ToString(Difficulty difficulty);

}  // namespace quillon
