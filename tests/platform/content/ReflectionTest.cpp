/*
 * Checks that one static Reflect function per type is enough for content to fill its fields, call
 * its setters, bind its event listeners and take over what its parent lists. SetUp registers the
 * types, writes a template and a settings asset as JSON into a temporary folder and makes that the
 * content root. The first test copies the template and follows each authored value into the copy;
 * the second reads a private field of an asset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"
#include "platform/content/ContentMethods.h"
#include "platform/content/Reflection.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"
#include "support/EngineFixture.h"

namespace quillon::testing::content {
namespace {

using platform::AuthoredEvent;
using platform::Behaviour;
using platform::ComponentFields;
using platform::Reflection;

// A parent surface listed once and taken by a child that adds its own.
class ReflectedLamp : public Behaviour {
    QUILLON_COMPONENT(ReflectedLamp)
public:
    // The names given here are the keys used in content. "SetLevel" can be reached in two ways: as
    // the setter behind the "Level" property, and as a method an event listener can call.
    static void Reflect(Reflection<ReflectedLamp>& r) {
        r.Field("Watts", &ReflectedLamp::Watts)
            .Property("Level", &ReflectedLamp::Level, &ReflectedLamp::SetLevel)
            .Field("OnLit", &ReflectedLamp::OnLit)
            .Method("Light", &ReflectedLamp::Light)
            .Method("SetLevel", &ReflectedLamp::SetLevel);
    }
    float Watts = 0;
    AuthoredEvent<> OnLit;
    // Not reflected: it only counts calls to Light.
    int Lit = 0;
    int Level() const { return level_; }
    void SetLevel(int v) { level_ = v < 0 ? 0 : (v > 10 ? 10 : v); }  // clamps, as setters may
    void Light() { ++Lit; }

private:
    // Starts at 1, so the levels 10 and 4 expected below can only come from calls to SetLevel.
    int level_ = 1;
};

class ReflectedDimmer : public ReflectedLamp {
    QUILLON_COMPONENT(ReflectedDimmer)
public:
    static void Reflect(Reflection<ReflectedDimmer>& r) {
        // Base takes in the parent's whole list, Watts, Level, OnLit and both methods; without it,
        // content could set only Step and Partner on a dimmer.
        r.Base<ReflectedLamp>().Field("Step", &ReflectedDimmer::Step).Field("Partner", &ReflectedDimmer::Partner);
    }
    int Step = 0;
    platform::Ref<ReflectedLamp> Partner;  // follows the copy
};

// No Reflect of its own: the parent's surface.
class PlainLamp : public ReflectedLamp {
    QUILLON_COMPONENT(PlainLamp)
};

class ReflectedSettings : public platform::Asset {
    QUILLON_ASSET(ReflectedSettings)
public:
    // A member function may name the private title_, so the field can be filled from content
    // without a public setter.
    static void Reflect(Reflection<ReflectedSettings>& r) { r.Field("Title", &ReflectedSettings::title_); }
    const std::string& Title() const { return title_; }

private:
    std::string title_;
};

class ReflectionTest : public EngineFixture {
protected:
    void SetUp() override {
        // Parent and children are registered one by one, as each is a component type that the
        // template names.
        ComponentFields::Register<ReflectedLamp>();
        ComponentFields::Register<ReflectedDimmer>();
        ComponentFields::Register<PlainLamp>();
        platform::AssetRegistry::Register<ReflectedSettings>();
        root_ = std::filesystem::temp_directory_path() / ("quillon-reflection-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "assets" / "Templates");
        std::filesystem::create_directories(root_ / "assets" / "Settings");
        // Object paths start with the root's own name, so "Dimmer/Lamp" is the child defined
        // below. Level is authored as 99 to run into the clamp, and the second listener carries
        // its argument, 4, in the file.
        Write("Templates/Dimmer", R"({"type": "Template", "root": {"name": "Dimmer", "components": [
            {"type": "ReflectedDimmer", "Watts": 40, "Level": 99, "Step": 3, "Partner": "Dimmer/Lamp",
             "OnLit": [{"target": "Dimmer/Lamp", "component": "ReflectedLamp", "method": "Light"},
                       {"target": "Dimmer/Lamp", "component": "ReflectedLamp", "method": "SetLevel", "argument": 4}]}],
            "children": [{"name": "Lamp", "components": [{"type": "ReflectedLamp"}, {"type": "PlainLamp", "Watts": 7}]}]}})");
        Write("Settings/House", R"({"type": "ReflectedSettings", "Title": "Home"})");
        // Set once the files are written, so the content is complete when the root starts to be
        // used.
        platform::Resources::SetContentRoot(root_);
    }
    void TearDown() override {
        // Assets are dropped and the root is moved away before the folder is deleted, so nothing
        // still points at it.
        platform::Resources::UnloadAll();
        platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        std::filesystem::remove_all(root_);
    }
    // The path is relative to assets and has no extension. Its folder must exist already, since
    // opening a stream does not create one.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / "assets" / (path + ".json")) << text;
    }

    std::filesystem::path root_;
};

TEST_F(ReflectionTest, OneReflectDescribesFieldsPropertiesEventsMethodsAndBaseSurface) {
    auto* tmpl = platform::Resources::Load<platform::Template>("Templates/Dimmer");
    ASSERT_NE(tmpl, nullptr);
    platform::GameObject* copy = Instantiate(*tmpl);
    auto* dimmer = copy->GetComponent<ReflectedDimmer>();
    ASSERT_NE(dimmer, nullptr);
    EXPECT_FLOAT_EQ(dimmer->Watts, 40);  // a parent field through Base<>
    // The file says 99 and SetLevel limits it to 10; writing straight to level_ would have left
    // 99.
    EXPECT_EQ(dimmer->Level(), 10);      // through the setter, which clamps
    EXPECT_EQ(dimmer->Step, 3);
    auto* lamp = copy->GetTransform()->Find("Lamp")->GetGameObject()->GetComponent<ReflectedLamp>();
    ASSERT_NE(lamp, nullptr);
    // The partner must be the lamp of this copy, not the one in the template.
    EXPECT_EQ(dimmer->Partner.Get(), lamp);
    // OnLit passes no arguments, so SetLevel gets the authored 4. The two listeners take Lit from
    // 0 to 1 and the level from 1 to 4.
    dimmer->OnLit.Invoke();  // authored listeners call the bound methods of the copy
    EXPECT_EQ(lamp->Lit, 1);
    EXPECT_EQ(lamp->Level(), 4);
    auto* plain = copy->GetTransform()->Find("Lamp")->GetGameObject()->GetComponent<PlainLamp>();
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->Watts, 7);  // inherited Reflect
}

TEST_F(ReflectionTest, DataAssetsReflectPrivateFields) {
    auto* settings = platform::Resources::Load<ReflectedSettings>("Settings/House");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Title(), "Home");
}

}  // namespace
}  // namespace quillon::testing::content
