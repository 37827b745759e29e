#pragma once
// Keeps the rules: the runner may use the front end.
#include "frontend/Window.h"
#include "core/model/GameData.h"
