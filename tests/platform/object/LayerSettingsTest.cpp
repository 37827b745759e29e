/*
 * Reads layer settings from good and broken content and checks the layer names, the collision
 * matrix and the logged errors. LayerMask keeps this state in statics, so the fixture saves it in
 * SetUp and writes it back in TearDown. Tests read the settings before they look up a name or load
 * content, because names resolve against what was read last.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/object/LayerMask.h"
#include "platform/object/LayerSettings.h"
#include "platform/physics/Physics.h"
#include "platform/rendering/Camera.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

// Layer names and the default collision matrix are the process's: each test puts them back.
class LayerSettingsTest : public EngineContentFixture {
protected:
    // Takes the snapshot after the base set-up and before the test body can change a layer.
    void SetUp() override {
        EngineContentFixture::SetUp();
        for (int i = 0; i < LayerMask::LAYER_COUNT; ++i) {
            names_[static_cast<std::size_t>(i)] = LayerMask::LayerToName(i);
            ignored_[static_cast<std::size_t>(i)] = LayerMask::DefaultIgnoredLayers(i);
        }
    }
    void TearDown() override {
        for (int i = 0; i < LayerMask::LAYER_COUNT; ++i) {
            LayerMask::SetLayerName(i, names_[static_cast<std::size_t>(i)]);
            // Goes through every ordered pair, a layer with itself included. With only bit 9 set
            // in ignored_[8], (512 >> 9) & 1 turns ignoring on for 8 and 9, and any other j gives
            // 0 and turns it off.
            for (int j = 0; j < LayerMask::LAYER_COUNT; ++j) {
                LayerMask::SetDefaultIgnoreCollision(i, j, (ignored_[static_cast<std::size_t>(i)] >> j) & 1u);
            }
        }
        EngineContentFixture::TearDown();
    }

    std::array<std::string, LayerMask::LAYER_COUNT> names_;
    // One bit mask per layer: bit j of entry i is set when layers i and j ignore each other.
    std::array<unsigned, LayerMask::LAYER_COUNT> ignored_{};
};

TEST_F(LayerSettingsTest, TheSettingsNameLayersAndSetTheCollisionMatrix) {
    ASSERT_TRUE(LayerSettings::ReadProjectSettings()) << LogText();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Projectile"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0) << "built-in names stay";
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 12) << "a built-in name given another number moves";
    EXPECT_EQ(LayerMask::LayerToName(5), "");
    // A mask has one bit per layer number: 256 | 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Enemy"}), (1 << 8) | (1 << 9));
    // Physics worlds made from now on start with the matrix.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 10));
    // Asked in both orders, since ignoring must hold whichever layer comes first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));

    // Content names layers, for objects and for masks.
    GameObject* floor = Copy("Templates/Layered");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Layer(), 8);
    EXPECT_EQ(floor->GetTransform()->Find("Shot")->GetGameObject()->Layer(), 10) << "numbers still work";
    EXPECT_EQ(Get<Camera>(floor)->CullingMask, (1 << 8) | 1);
}

TEST_F(LayerSettingsTest, AWrongEntryIsLoggedAndLeftOut) {
    // Points to the sibling folder with the faulty settings; this has to come before the read.
    Resources::SetContentRoot(Root().parent_path() / "layers");
    // Faulty entries do not fail the read; it returns true and the rest still applies.
    ASSERT_TRUE(LayerSettings::ReadProjectSettings());
    // The messages are spelled out in full, so new wording in the reader has to be copied here.
    const char* where = "Layer settings 'assets/Settings/Layers.json': ";
    const std::string lines[] = {
        std::string(where) + "layer 'Far' has the number 40, but layers are 0 to 31; it is left out. Give it a free "
                             "number from 0 to 31.",
        std::string(where) + "layers 'Ground' and 'Twin' both have the number 8; 'Twin' is left out. Give each layer "
                             "its own number.",
        std::string(where) + "the collision pair ['Enemy', 'Lava'] is not two layer names; it is left out. Name two "
                             "layers of \"Layers\" or built-in ones.",
        std::string(where) + "the collision pair ['Enemy'] is not two layer names; it is left out. Name two layers of "
                             "\"Layers\" or built-in ones.",
    };
    for (const std::string& line : lines) EXPECT_TRUE(Logs().Contains(LogLevel::Error, line)) << line << "\n" << LogText();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    // Left-out names resolve to -1 like unknown ones. For the doubled number 8, Ground keeps it
    // and Twin gets none.
    EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Twin"), -1);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9)) << "the good pair applies";
}

// Content is stricter than the settings: one unknown layer name makes the whole load return null.
TEST_F(LayerSettingsTest, AnUnknownLayerNameIsALoadError) {
    ASSERT_TRUE(LayerSettings::ReadProjectSettings());
    struct Case {
        const char* path;
        const char* line;
    };
    // The error gives the path to the faulty value, down to the index: CullingMask[1] is the
    // second entry of the mask in the first component.
    const Case cases[] = {
        {"Broken/UnknownLayer",
         "Content file 'assets/Broken/UnknownLayer.json': field 'root.layer': unknown layer 'Grund' (layers are named "
         "in assets/Settings/Layers.json)"},
        {"Broken/UnknownMaskLayer",
         "Content file 'assets/Broken/UnknownMaskLayer.json': field 'root.components[0].CullingMask[1]': unknown "
         "layer 'Sky'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resources::Load(c.path), nullptr) << c.path;
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.line)) << c.path << "\n" << LogText();
    }
}

}  // namespace
}  // namespace quillon::testing
