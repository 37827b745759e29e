/*
 * Checks that the authored values of an on-screen controls template survive into a live copy. The
 * test copies the template once, then finds components by child path below the copy and compares
 * their fields with the expected values. References between components are compared by address
 * with the objects found in that same copy, so a link that still pointed elsewhere would fail.
 */
#include <gtest/gtest.h>

#include "platform/input/OnScreenControls.h"
#include "platform/ui/ChildrenChangedNotifier.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Shadow.h"
#include "platform/ui/graphics/TextLabel.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class ControlsContentTest : public EngineContentFixture {};

TEST_F(ControlsContentTest, OnScreenControlsInputFieldsAndEffectsReadTheirFields) {
    GameObject* controls = Copy("Templates/Controls");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(Get<EventSystem>(controls)->PixelDragThreshold, 25);
    auto* stick = Get<OnScreenStick>(controls, "Stick");
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->ControlPath(), "<Gamepad>/leftStick");
    EXPECT_FLOAT_EQ(stick->MovementRange, 80.0f);
    auto* fire = Get<OnScreenButton>(controls, "Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->ControlPath(), "<Keyboard>/1");

    auto* field = Get<InputField>(controls, "Name");
    ASSERT_NE(field, nullptr);
    auto* text = Get<TextLabel>(controls, "Name/Text");
    auto* hint = Get<TextLabel>(controls, "Name/Hint");
    EXPECT_EQ(field->TextComponent.Get(), text);
    EXPECT_EQ(field->Placeholder.Get(), hint);
    EXPECT_EQ(field->CharacterLimit(), 12);
    EXPECT_EQ(field->Content(), InputField::ContentType::Alphanumeric);
    EXPECT_EQ(field->Text(), "Quill");
    field->SetText("Ink");
    field->DeactivateInputField();
    // The event is raised by hand, so the hint check below depends only on the authored listener
    // and not on whether deactivation raises it.
    field->OnEndEdit.Invoke("Ink");
    EXPECT_EQ(hint->Text(), "Ink") << "the authored end-edit listener calls the copy's hint";

    auto* mask = Get<Mask>(controls, "Name");
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->ShowMaskGraphic);
    auto* outline = Get<Outline>(controls, "Name");
    ASSERT_NE(outline, nullptr);
    // The alpha is a byte value of 128 scaled to the 0 to 1 range, about 0.502.
    EXPECT_EQ(outline->EffectColor, Color(1, 1, 1, 128 / 255.0f));
    EXPECT_EQ(outline->EffectDistance, Vector2(2, -2));
    Shadow* shadow = nullptr;
    for (auto* s : controls->GetTransform()->Find("Name")->GetGameObject()->GetComponents<Shadow>()) {
        // Only a component whose own type is Shadow counts, because a lookup by Shadow can also
        // return derived types. With no match the pointer stays null and the assertion below ends
        // the test.
        if (s->GetType().Name == "Shadow") shadow = s;
    }
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->UseGraphicAlpha);
    EXPECT_NE(Get<ChildrenChangedNotifier>(controls, "Name"), nullptr);
    EXPECT_NE(Get<RectMask2D>(controls, "Clip"), nullptr);
}

}  // namespace
}  // namespace quillon::testing
