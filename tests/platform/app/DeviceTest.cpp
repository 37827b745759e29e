/*
 * Covers the static device services: machine information, vibration, screen geometry and the
 * cursor. Each keeps its state between calls, so the tests reset it before relying on defaults.
 * Setters are followed by reads that show which values were stored, adjusted or refused.
 */
#include <gtest/gtest.h>

#include "platform/app/Device.h"
#include "platform/log/Log.h"
#include "platform/app/Screen.h"

using namespace quillon::platform;

namespace {

TEST(SystemInfoTest, ReadsTheMachineAndTakesOverrides) {
    SystemInfo::ResetToMachine();
    EXPECT_GE(SystemInfo::ProcessorCount(), 1);
    EXPECT_FALSE(SystemInfo::ProcessorType().empty());
    EXPECT_FALSE(SystemInfo::DeviceName().empty());
    EXPECT_FALSE(SystemInfo::DeviceModel().empty());
    EXPECT_FALSE(SystemInfo::OperatingSystem().empty());
    EXPECT_EQ(SystemInfo::DeviceTypeOf(), DeviceType::Desktop);

    SystemInfo::SetDeviceType(DeviceType::Handheld);
    SystemInfo::SetDeviceName("Pixel");
    SystemInfo::SetProcessorType("ARMv8 Processor");
    SystemInfo::SetProcessorCount(0);
    EXPECT_EQ(ToString(SystemInfo::DeviceTypeOf()), "Handheld");
    EXPECT_EQ(SystemInfo::DeviceName(), "Pixel");
    EXPECT_EQ(SystemInfo::ProcessorType(), "ARMv8 Processor");
    EXPECT_EQ(SystemInfo::ProcessorCount(), 1);  // never fewer than one

    // Resetting drops the overrides and brings back the machine's own values, which also keeps
    // them from reaching later tests.
    SystemInfo::ResetToMachine();
    EXPECT_EQ(SystemInfo::DeviceTypeOf(), DeviceType::Desktop);
    EXPECT_NE(SystemInfo::DeviceName(), "Pixel");
}

TEST(HandheldTest, VibrateIsLoggedAndCounted) {
    LogCapture log;
    Handheld::ResetForTests();
    Handheld::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::VibrationCount(), 2);
    EXPECT_EQ(log.Count("vibrate"), 2u);
}

TEST(ScreenTest, SafeAreaIsTheWholeScreenUntilSetAndBadSizesAreRefused) {
    LogCapture log;
    Screen::ResetForTests();
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 800, 600}));
    Screen::SetSafeArea(ScreenRect{0, 40, 800, 520});
    // A safe area that was set explicitly is not rescaled or cleared by a resize. Only after
    // ClearSafeArea does it follow the screen size again.
    Screen::SetSize(1024, 768);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 40, 800, 520}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1024, 768}));

    // These four calls each pass a size or density that is not positive. The earlier 1024 by 768
    // stays in place, full screen is not switched on by the refused resolution, and four warnings
    // are logged.
    Screen::SetSize(0, 600);
    Screen::SetSize(-5, -5);
    Screen::SetResolution(0, 0, true);
    Screen::SetDpi(-1.0f);
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 768);
    EXPECT_FALSE(Screen::FullScreen());
    EXPECT_GT(Screen::Dpi(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);

    // The count is read after the refused request, so the check below measures just the valid one.
    int requests = Screen::ResolutionRequestCount();
    Screen::SetResolution(Screen::DisplayWidth() / 2, Screen::DisplayHeight() / 2, false);
    EXPECT_EQ(Screen::Width(), Screen::DisplayWidth() / 2);
    EXPECT_EQ(Screen::ResolutionRequestCount(), requests + 1);
    Screen::ResetForTests();
}

TEST(CursorTest, KeepsVisibilityLockAndImage) {
    Cursor::ResetForTests();
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Confined);
    // The image, hot spot and mode are set together in one call and must leave the visibility and
    // lock state chosen above unchanged.
    Cursor::SetCursor("Cursors/Hand", Vector2(4.0f, 2.0f), CursorMode::ForceSoftware);
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Confined);
    EXPECT_EQ(Cursor::Image(), "Cursors/Hand");
    EXPECT_EQ(Cursor::HotSpot(), Vector2(4.0f, 2.0f));
    EXPECT_EQ(Cursor::Mode(), CursorMode::ForceSoftware);
    Cursor::ResetForTests();
}

}  // namespace
