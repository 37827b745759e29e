#pragma once

namespace quillon {

// Tells the content loader about the game core's asset and component types. Folder loads read
// every file in the folder, so every type a file may name must be known first. Idempotent.
class CoreAssets {
public:
    CoreAssets() = delete;
    static void Register();
};

}  // namespace quillon
