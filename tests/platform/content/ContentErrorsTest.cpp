/*
 * Loads deliberately broken content and checks how each mistake is reported. The parameterized
 * test takes one BadFile row at a time, loads it from the "bad" fixtures and looks for the file,
 * the field path and a piece of the message in a single error line. The scene test covers the
 * other route, where build scenes are registered as a group and a broken one must not shift the
 * indices of the rest.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/ContentTestTypes.h"
#include "support/EngineFixture.h"

namespace quillon::testing::content {
namespace {

// One row of the table below: what to load and what its error line must contain.
struct BadFile {
    const char* Path;
    const char* Field;    // empty when the whole file is at fault
    const char* Message;  // a part of the message
};

class ContentErrorsTest : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Resources::SetContentRoot(FixtureRoot("bad"));
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }
    LogCapture logs_;
};

TEST_P(ContentErrorsTest, FailsAtLoadNamingTheFileAndField) {
    const BadFile& bad = GetParam();
    // The untyped Load is used, so a null result cannot come from asking for the wrong asset type.
    EXPECT_EQ(Resources::Load(bad.Path), nullptr);
    auto entries = logs_.Entries();
    // One mistake must give exactly one error, with no follow-up errors from the same load; this
    // also means the loop below finds a single line.
    ASSERT_EQ(logs_.Count(LogLevel::Error), 1u);
    std::string line;
    for (auto& e : entries) {
        if (e.level == LogLevel::Error) line = e.message;
    }
    EXPECT_NE(line.find("'assets/" + std::string(bad.Path) + ".json'"), std::string::npos) << line;
    // Tests the first character, so an empty Field, as in the "Malformed" row, skips the field
    // check.
    if (*bad.Field) {
        EXPECT_NE(line.find("field '" + std::string(bad.Field) + "'"), std::string::npos) << line;
    }
    EXPECT_NE(line.find(bad.Message), std::string::npos) << line;
    // Logged once: a second load reads as absent without a new line.
    EXPECT_EQ(Resources::Load(bad.Path), nullptr);
    EXPECT_EQ(logs_.Count(LogLevel::Error), 1u);
}

// Field paths are written as the loader prints them: member names joined by dots, with list
// positions counted from 0. The lambda turns Path into the test's name, so each Path must be
// unique and hold only characters googletest accepts there, which rules out a slash.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, ContentErrorsTest,
    ::testing::Values(BadFile{"Malformed", "", "does not parse"},
                      BadFile{"NoType", "type", "missing asset type"},
                      BadFile{"UnknownType", "type", "unknown asset type 'NoSuchType'"},
                      BadFile{"UnknownField", "Ammount", "unknown field 'Ammount' of TestUpgrade"},
                      BadFile{"WrongValue", "Amount", "Expected"},
                      BadFile{"UnknownEnum", "Rarity", "unknown name 'Mythic'"},
                      BadFile{"NestedField", "Limits.Mx", "unknown field 'Mx' of TestLimits"},
                      BadFile{"MissingRef", "Requires", "no asset at 'Upgrades/Missing'"},
                      BadFile{"AssetObjectRef", "Anchor", "only allowed in templates and scenes"},
                      BadFile{"BadPath", "root.components[0].Hinge", "no object at 'T/Nowhere'"},
                      BadFile{"BadMethod", "root.components[0].OnOpened[0].method", "no bindable method 'Fly'"},
                      BadFile{"BadArgument", "root.components[1].OnOpened[0].argument", "out of range"},
                      BadFile{"BadComponentField", "root.components[0].Sped", "unknown field 'Sped' of TestDoor"},
                      BadFile{"BadComponentType", "root.components[0].type", "unknown component type"},
                      BadFile{"BadObjectMember", "root.colour", "unknown member 'colour'"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.Path); });

class BadSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Resources::SetContentRoot(FixtureRoot("bad"));
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }
};

TEST_F(BadSceneTest, ABadSceneFailsAtRegistrationAndKeepsTheBuildOrder) {
    // The count includes the broken scene, since it keeps its place in the build order.
    EXPECT_EQ(SceneLoader::RegisterBuildScenes(), 2);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Content file 'scenes/Broken.json': field 'roots[0].components[0].Cout'"));
    // "Broken" holds index 0, so "Fine" must stay at 1; dropping the broken scene would move it to
    // 0.
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("scenes/Fine"), 1);
    // Loading the broken scene by index still makes it the active scene, but with no root objects.
    SceneManager::LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Broken");
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);  // nothing half-built
    // A name with no scene to load gives -1 in place of a build index.
    EXPECT_EQ(SceneLoader::RegisterScene("Missing"), -1);
}

}  // namespace
}  // namespace quillon::testing::content
