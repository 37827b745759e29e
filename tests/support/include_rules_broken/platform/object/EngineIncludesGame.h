#pragma once
// Breaks the engine rule on purpose: the include-rule check must report this line.
#include "core/model/GameData.h"
