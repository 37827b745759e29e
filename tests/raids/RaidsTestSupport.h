#pragma once

#include <filesystem>
#include <string>

#include "core/GameTypes.h"
#include "platform/content/Resources.h"

namespace quillon::testing {

// Points the resource folders at tests/raids/fixtures/<name> (game types registered) for one test.
class ScopedRaidsFixture {
public:
    explicit ScopedRaidsFixture(const std::string& name) : previous_(platform::Resources::ContentRoot()) {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name);
    }
    ~ScopedRaidsFixture() {
        platform::Resources::UnloadAll();
        platform::Resources::SetContentRoot(previous_);
    }
    ScopedRaidsFixture(const ScopedRaidsFixture&) = delete;
    ScopedRaidsFixture& operator=(const ScopedRaidsFixture&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace quillon::testing
