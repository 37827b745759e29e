/*
 * Drives a UI button through the input injector and counts its clicks. SetUp builds an event
 * system, a canvas and one button whose listener raises clicks_. The tests then queue pointer
 * events and step a frame so that the UI can handle them, which is why the count is read after
 * StepFrames and not straight after an injection.
 */
#include <gtest/gtest.h>

#include "platform/input/InputInjector.h"
#include "platform/ui/UiTestSupport.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

// What the UI hears of pointers injected through the input injector.
class InjectedPointerTest : public UiFixture {
protected:
    void SetUp() override {
        MakeEventSystem();
        GameObject* canvas = MakeCanvas("Canvas");
        button_ = MakeButton(canvas, "Button", {0, 0});
        button_->OnClick.AddListener([this] { ++clicks_; });
        StepFrames(1);
    }
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(InjectedPointerTest, MouseTouchAndAMousePressThatIsAlsoTheFirstTouchEachClickOnce) {
    struct Case {
        const char* Name;
        bool Mouse;
        bool Touch;
    };
    const Case cases[] = {{"mouse", true, false}, {"touch", false, true}, {"mouse as the first touch", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one button and one counter, so the count starts again from 0 to keep an
        // earlier click out of this case.
        clicks_ = 0;
        InputInjector::MoveMouse(Centre());
        // A desktop begins the touch first, then presses the button (see InputInjector).
        if (c.Touch) InputInjector::BeginTouch(0, Centre());
        if (c.Mouse) InputInjector::MouseButtonDown(MouseButton::Left);
        StepFrames(1);
        // Pressing alone is no click; the click comes with the release.
        EXPECT_EQ(clicks_, 0);
        if (c.Mouse) InputInjector::MouseButtonUp(MouseButton::Left);
        if (c.Touch) InputInjector::EndTouch(0);
        StepFrames(1);
        // In the third case the mouse and the touch report the same press, and the count must
        // still be 1, not 2.
        EXPECT_EQ(clicks_, 1);
    }
}

TEST_F(InjectedPointerTest, APressDraggedOffTheButtonIsNoClickAndReleasingAllLiftsThePointers) {
    InputInjector::BeginTouch(0, Centre());
    StepFrames(1);
    InputInjector::MoveTouch(0, Centre({500, 300}));
    InputInjector::EndTouch(0);
    StepFrames(1);
    EXPECT_EQ(clicks_, 0);

    // Focus lost while pressed: the press ends without a click, and the next press works.
    InputInjector::MoveMouse(Centre());
    InputInjector::MouseButtonDown(MouseButton::Left);
    StepFrames(1);
    InputInjector::MoveMouse(Centre({500, 300}));
    // The pointer is off the button when everything is released, so this press ends without a
    // click.
    InputInjector::ReleaseAll();
    StepFrames(1);
    EXPECT_EQ(clicks_, 0);
    InputInjector::MoveMouse(Centre());
    InputInjector::MouseButtonDown(MouseButton::Left);
    // Press and release are queued in the same frame here and still have to make one click.
    InputInjector::MouseButtonUp(MouseButton::Left);
    StepFrames(1);
    EXPECT_EQ(clicks_, 1);
}

}  // namespace
