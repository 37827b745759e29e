/*
 * Exercises small interface components one at a time on objects built in code: a price button, a
 * lockable shop entry, a resource bar, a cooldown ring, arrows tied to a target, and two helpers
 * for input controls. Each test assigns the child controls the component works on, calls it, and
 * reads the outcome from those controls. Frames are stepped where a component follows a changing
 * value, and several tests repeat a call to show that the later one replaces the earlier.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/object/GameObject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "support/EngineFixture.h"
#include "ui/widgets/MoveOccupierArrows.h"
#include "ui/widgets/PurchasableItemView.h"
#include "ui/widgets/ResourceBarView.h"
#include "ui/widgets/SelectableDisabler.h"
#include "ui/widgets/SimpleButton.h"
#include "ui/widgets/SkillCooldownUI.h"
#include "ui/widgets/UpdateInputValue.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class WidgetKitTest : public EngineFixture {};

TEST_F(WidgetKitTest, SimpleButtonShowsPriceOrMaxAndKeepsItsCaptionWithoutText) {
    GameObject* go = GameObject::Create("Finish");
    auto* button = go->AddComponent<SimpleButton>();
    button->Button = go->AddComponent<Button>();
    button->Icon = go->CreateChild("Icon")->AddComponent<Image>();
    button->Text = go->CreateChild("Text")->AddComponent<TextLabel>();
    button->Value = go->CreateChild("Value")->AddComponent<TextLabel>();
    button->Text->SetText("Upgrade");
    ResourceModel gold;

    int clicks = 0;
    // An absent text keeps the caption set above, and the final false selects the price over the
    // maximum state. The returned id is the handle needed to take this click action off again.
    const ListenerId id = button->Populate(std::nullopt, 150, [&] { ++clicks; }, &gold, false);
    EXPECT_EQ(button->Text->Text(), "Upgrade");
    EXPECT_EQ(button->Value->Text(), "150");
    EXPECT_TRUE(button->Icon->Enabled());
    button->Button->Press();
    EXPECT_EQ(clicks, 1);
    button->Deregister(id);
    button->Button->Press();
    EXPECT_EQ(clicks, 1);

    // The final true replaces the price of 2000 with "Max" and hides the currency icon. The action
    // may be null.
    button->Populate("Finish Now", 2000, nullptr, &gold, true);
    EXPECT_EQ(button->Text->Text(), "Finish Now");
    EXPECT_EQ(button->Value->Text(), "Max");
    EXPECT_FALSE(button->Icon->Enabled());
}

TEST_F(WidgetKitTest, LockingDisablesThePurchaseButtonAndUnlockingLeavesItAsItWas) {
    GameObject* go = GameObject::Create("Entry");
    auto* entry = go->AddComponent<PurchasableItemView>();
    entry->Purchase = go->CreateChild("Purchase")->AddComponent<Button>();
    entry->Locked = go->CreateChild("Locked")->AddComponent<Image>();
    entry->Fade = go->CreateChild("Fade")->AddComponent<Image>();
    entry->Lock(true);
    EXPECT_FALSE(entry->Purchase->Interactable());
    EXPECT_TRUE(entry->Locked->GetGameObject()->ActiveSelf());
    entry->Lock(false);
    EXPECT_FALSE(entry->Purchase->Interactable()) << "unlocking does not enable";
    EXPECT_FALSE(entry->Fade->GetGameObject()->ActiveSelf());
    // Enabled by hand before a second unlock, which shows that Lock(false) leaves the button alone
    // in either state: disabled above, enabled here.
    entry->Purchase->SetInteractable(true);
    entry->Lock(false);
    EXPECT_TRUE(entry->Purchase->Interactable());
}

TEST_F(WidgetKitTest, ResourceBarIsLiveWithAGetterAndFixedWithout) {
    GameObject* go = GameObject::Create("Bar");
    auto* bar = go->AddComponent<ResourceBarView>();
    bar->Value = go->CreateChild("Value")->AddComponent<TextLabel>();
    ResourceModel gold;
    int amount = 7;
    // The getter reads the local variable by reference, so a new amount appears with the next
    // frame and no further call. Negative amounts are shown as they are.
    bar->Bind(&gold, [&] { return amount; });
    StepFrames(1);
    EXPECT_EQ(bar->Value->Text(), "7");
    amount = -3;
    StepFrames(1);
    EXPECT_EQ(bar->Value->Text(), "-3");
    // Must drop the getter bound before. Otherwise the 99 set next would replace 12.5 on the
    // following frame.
    bar->StaticBind({&gold, 12.5f});
    amount = 99;
    StepFrames(1);
    EXPECT_EQ(bar->Value->Text(), "12.5") << "fixed in the general number format";
    EXPECT_EQ(bar->Resource(), &gold);
    // Read without stepping a frame, so Initialize has to write the text itself.
    bar->Initialize(&gold, 40);
    EXPECT_EQ(bar->Value->Text(), "40");
}

TEST_F(WidgetKitTest, CooldownRingRestartsFromFullAndHidesWhenEmpty) {
    GameObject* go = GameObject::Create("Ring");
    auto* image = go->AddComponent<Image>();
    auto* ring = go->AddComponent<SkillCooldownUI>();
    ring->DoCooldown(2.0f);
    EXPECT_TRUE(image->Enabled());
    StepSeconds(1.0);
    // Halfway through 2 s the ring is half full, with a small tolerance because time advances in
    // whole frames.
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.02f);
    // Restarts with about 1 s still to run. The fill must be back at 1 at once, without waiting
    // for a frame.
    ring->DoCooldown(2.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_TRUE(image->Enabled()) << "the completed cooldown's hide does not hide the new one";
    // This is about 2.9 s after the first start, so the end of the first cooldown has passed and
    // must not have hidden the ring. The next step crosses the 2 s of the second one.
    StepSeconds(1.9);
    EXPECT_TRUE(image->Enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(image->Enabled());

    auto* bare = GameObject::Create("NoImage")->AddComponent<SkillCooldownUI>();
    bare->DoCooldown(1.0f);  // nothing to show, nothing happens
}

TEST_F(WidgetKitTest, ArrowsFollowTheBoundObjectThroughTheirConstraint) {
    GameObject* go = GameObject::Create("Arrows");
    auto* constraint = go->AddComponent<PositionConstraint>();
    auto* arrows = go->AddComponent<MoveOccupierArrows>();
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    arrows->Bind(first->GetTransform());
    // Binding again has to replace the first target. With both kept as sources, the arrows would
    // settle somewhere between the two.
    arrows->Bind(second->GetTransform());
    EXPECT_EQ(constraint->SourceCount(), 1);
    EXPECT_EQ(constraint->GetSource(0).SourceTransform.Get(), second->GetTransform());
    EXPECT_TRUE(constraint->ConstraintActive());
    second->GetTransform()->SetPosition({4, 0, 2});
    StepFrames(1);
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(4, 0, 2));
    // Takes the source away and hides the arrows together, so they do not stay visible at the last
    // position.
    arrows->UnBind();
    EXPECT_EQ(constraint->SourceCount(), 0);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(WidgetKitTest, SmallComponents) {
    GameObject* go = GameObject::Create("Group");
    auto* disabler = go->AddComponent<SelectableDisabler>();
    auto* a = go->CreateChild("A")->AddComponent<Button>();
    // The empty second reference stands for an unassigned slot, which must be skipped without a
    // failure.
    disabler->_selectables = {Ref<Selectable>(a), Ref<Selectable>()};
    disabler->SetInteractable(false);
    EXPECT_FALSE(a->Interactable());
    EXPECT_FALSE(disabler->Interactable());

    auto* input = go->CreateChild("Input")->AddComponent<InputField>();
    auto* updater = go->AddComponent<UpdateInputValue>();
    updater->_inputField = input;
    std::vector<std::string> values;
    updater->_inputValue.AddListener([&](std::string text) { values.push_back(text); });
    // Text made only of blanks must not reach the listener. The frame step lets the component see
    // it before "Quill" overwrites it, so its absence from the list means it was filtered and not
    // missed.
    input->SetText("  \t");
    StepFrames(1);
    input->SetText("Quill");
    StepFrames(1);
    EXPECT_EQ(values, std::vector<std::string>{"Quill"});
}

}  // namespace
