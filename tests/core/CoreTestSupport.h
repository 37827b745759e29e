/*
 * Swaps the global content root for a named fixture folder as long as an object lives, then puts
 * the earlier root back, so nested objects must end in reverse order.
 */
#pragma once

#include <filesystem>
#include <string>

#include "core/GameTypes.h"
#include "platform/content/Resources.h"

namespace quillon::testing {

// Points the resource folders at a fixture under tests/core/fixtures for one test.
class ScopedContentRoot {
public:
    // The old root is read in the initialiser list, before the body replaces it.
    explicit ScopedContentRoot(const std::string& fixture) : previous_(platform::Resources::ContentRoot()) {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / fixture);
    }
    ~ScopedContentRoot() { platform::Resources::SetContentRoot(previous_); }
    ScopedContentRoot(const ScopedContentRoot&) = delete;
    ScopedContentRoot& operator=(const ScopedContentRoot&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace quillon::testing
