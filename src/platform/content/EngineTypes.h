#pragma once

namespace quillon::platform {

// Registers every engine component and asset type that content may name (UI, timeline, ...)
// with the content loader. Call once at start-up before content loads; again is harmless.
void RegisterEngineTypes();

}  // namespace quillon::platform
