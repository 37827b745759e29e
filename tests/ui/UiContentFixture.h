#pragma once

#include <filesystem>
#include <string>

#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "support/EngineFixture.h"

namespace quillon::testing {

// A world whose content is a fixture under tests/ui/fixtures, with every game type registered.
class UiContentFixture : public EngineFixture {
protected:
    explicit UiContentFixture(const std::string& fixture) {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / fixture);
    }
    ~UiContentFixture() override {
        platform::Resources::UnloadAll();
        platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
    }

    std::string LogText() {
        std::string text;
        for (const auto& e : Logs().Entries()) text += e.message + "\n";
        return text;
    }
};

}  // namespace quillon::testing
