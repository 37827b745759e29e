#pragma once
// Breaks the front-end rule on purpose: the include-rule check must report this line.
#include "frontend/Window.h"
