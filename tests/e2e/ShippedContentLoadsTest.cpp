#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Template.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;
namespace fs = std::filesystem;

// Every file in content/ as the game ships it: each asset loads, each template is instantiated
// once and each scene is built once, with no content error (unknown type, field, enum name or
// reference). Walks the folders, so content added later is covered too.
class ShippedContentLoadsTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }

    // The content error lines logged so far.
    std::vector<std::string> ContentErrors() const {
        std::vector<std::string> errors;
        for (const auto& e : const_cast<ShippedContentLoadsTest*>(this)->Logs().Entries()) {
            if (e.message.find("Content file") != std::string::npos) errors.push_back(e.message);
        }
        return errors;
    }

    static std::vector<std::string> ScenePaths() {
        std::vector<std::string> paths;
        const fs::path root = fs::path(QUILLON_CONTENT_DIR) / "scenes";
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string rel = fs::relative(entry.path(), root).replace_extension().generic_string();
            if (rel != "build") paths.push_back(rel);
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(ShippedContentLoadsTest, EveryAssetLoadsAndEveryTemplateInstantiates) {
    const auto paths = Resources::Paths("");
    ASSERT_FALSE(paths.empty());
    int templates = 0;
    for (const std::string& path : paths) {
        Asset* asset = Resources::Load(path);
        EXPECT_NE(asset, nullptr) << path;
        if (auto* tpl = dynamic_cast<Template*>(asset)) {
            EXPECT_NE(Instantiate(*tpl), nullptr) << path;
            ++templates;
        }
    }
    StepFrames(2);
    EXPECT_EQ(ContentErrors(), std::vector<std::string>{});
    RecordProperty("templates", templates);
}

TEST_F(ShippedContentLoadsTest, EverySceneBuilds) {
    const auto scenes = ScenePaths();
    ASSERT_FALSE(scenes.empty());
    // The build list first, so that the scenes it lists keep their build indices (Boot hands
    // over to build index 1 at once, so a scene counts as built when it was loaded at all).
    ASSERT_GT(SceneLoader::RegisterBuildScenes(), 0);
    std::vector<std::string> loaded;
    auto listening = SceneManager::AddSceneLoaded([&loaded](Scene scene, LoadSceneMode) { loaded.push_back(scene.Path()); });
    for (const std::string& path : scenes) {
        int index = SceneManager::GetBuildIndexByScenePath("scenes/" + path);
        if (index < 0) index = SceneLoader::RegisterScene(path);
        ASSERT_GE(index, 0) << path;
        SceneManager::LoadScene(index);
        StepFrames(2);
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), "scenes/" + path), loaded.end()) << path;
    }
    listening->Dispose();
    EXPECT_EQ(ContentErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace quillon::testing
