#pragma once

namespace quillon {

// Registers every game component and asset type that content may name. Call it once before
// scenes are registered or loaded (the runner and the tests do); calling it again does nothing.
void RegisterGameTypes();

}  // namespace quillon
