/*
 * Feeds a shared set of hostile texts to the asset loader and the scene loader through real files.
 * SetUp writes each text twice into a temporary content root, once under assets and once under
 * scenes, and then makes that folder the root. The test walks the same list again, so names and
 * files match, and checks the log and the global error count after each load.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/ContentReader.h"
#include "platform/content/ContentTestTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/storage/Json.h"
#include "support/EngineFixture.h"
#include "support/HostileTexts.h"

namespace quillon::testing::content {
namespace {

namespace fs = std::filesystem;

// Every hostile text as an asset file and as a scene file: each fails to load with one error
// line that names its file (none of them is a valid asset or scene), and nothing crashes.
class HostileContentTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The process id keeps test processes that run side by side out of each other's folders.
        root_ = fs::path(::testing::TempDir()) / ("quillon-hostile-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "Hostile");
        fs::create_directories(root_ / "scenes");
        // The list is built from the parser's depth limit, so it follows along when that limit
        // changes.
        for (const auto& hostile : HostileTexts(Json::MAX_DEPTH)) {
            for (const char* folder : {"assets/Hostile", "scenes"}) {
                // Binary mode keeps the bytes exactly as given. The stream is a temporary, so the
                // file is closed by the end of the statement.
                std::ofstream(root_ / folder / (std::string(hostile.Name) + ".json"), std::ios::binary) << hostile.Text;
            }
        }
        Resources::SetContentRoot(root_);
    }
    void TearDown() override {
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(HostileContentTest, EveryFileFailsNamingItself) {
    for (const auto& hostile : HostileTexts(Json::MAX_DEPTH)) {
        SCOPED_TRACE(hostile.Name);
        const std::string name(hostile.Name);
        // The counter runs on across loads, so only its growth is compared: one for the asset and
        // one for the scene.
        const int before = ContentReader::ReportedErrors();

        Logs().Clear();
        EXPECT_EQ(Resources::Load("Hostile/" + name), nullptr);
        EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Content file 'assets/Hostile/" + name + ".json'"));

        // Clearing again keeps the asset's error out of the count for the scene.
        Logs().Clear();
        SceneLoader::RegisterScene(name);
        EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Content file 'scenes/" + name + ".json'"));
        EXPECT_EQ(ContentReader::ReportedErrors(), before + 2) << "both are counted as content errors";
    }
}

}  // namespace
}  // namespace quillon::testing::content
