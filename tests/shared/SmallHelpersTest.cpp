/*
 * Tests two small helpers: the approximate comparison of vectors and the platform flags. The flags
 * are shared static state, so the tests that change them rely on ScopedMobile to put them back at
 * the end of a scope. Their values can also be taken over from what Application reports, by
 * calling FollowApplication after setting it up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/math/MathTypes.h"
#include "shared/CrossPlatform.h"
#include "shared/Vector3Ext.h"

using namespace quillon;
using quillon::platform::Vector3;

// At 1000 a difference of about 0.0005 still counts as equal and 0.002 does not, while next to
// zero 0.001 is already too much. One differing component is enough to make the vectors unequal.
TEST(Vector3ExtTest, ApproximatelyTable) {
    struct Case {
        std::string name;
        Vector3 a;
        Vector3 b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Zeros", {0, 0, 0}, {0, 0, 0}, true},
        {"RelativeToleranceAt1000", {1000, 0, 0}, {1000.0005f, 0, 0}, true},
        {"BeyondRelativeTolerance", {1000, 0, 0}, {1000.002f, 0, 0}, false},
        {"SmallAbsoluteDifferenceAtZero", {0, 0, 0}, {0, 0, 0.001f}, false},
        {"OnlyYDiffers", {1, 2, 3}, {1, 2.1f, 3}, false},
        {"Equal", {1, -2, 3}, {1, -2, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vector3Ext::Approximately(c.a, c.b), c.expected);
        // Swapping the arguments must not change the answer, so the tolerance may not depend on
        // one side only.
        EXPECT_EQ(Vector3Ext::Approximately(c.b, c.a), c.expected);
    }
}

TEST(CrossPlatformTest, DesktopByDefaultPhoneWhenTheMobileFlagIsSet) {
    EXPECT_FALSE(CrossPlatform::IsAndroid);
    EXPECT_FALSE(CrossPlatform::IsIOS);
    EXPECT_FALSE(CrossPlatform::IsMobile);
    EXPECT_TRUE(CrossPlatform::IsStandalone);
    {
        // Lives until the end of the inner block, after which the desktop flags must be back. The
        // simulated phone is an Android one, so IsIOS stays false.
        CrossPlatform::ScopedMobile phone;
        EXPECT_TRUE(CrossPlatform::IsAndroid);
        EXPECT_FALSE(CrossPlatform::IsIOS);
        EXPECT_TRUE(CrossPlatform::IsMobile);
        EXPECT_FALSE(CrossPlatform::IsStandalone);
    }
    EXPECT_FALSE(CrossPlatform::IsMobile);
    EXPECT_TRUE(CrossPlatform::IsStandalone);
}

TEST(CrossPlatformTest, FollowsThePlatformTheApplicationReports) {
    using quillon::platform::Application;
    using quillon::platform::RuntimePlatform;
    struct Case {
        RuntimePlatform platform;
        bool markedMobile;
        bool android, ios, mobile, standalone;
    };
    // In the last row the platform stays Linux but is marked as mobile; the flags then report
    // Android, not iOS and not standalone.
    const Case cases[] = {
        {RuntimePlatform::Linux, false, false, false, false, true},
        {RuntimePlatform::Windows, false, false, false, false, true},
        {RuntimePlatform::Android, false, true, false, true, false},
        {RuntimePlatform::IOS, false, false, true, true, false},
        {RuntimePlatform::Linux, true, true, false, true, false},
    };
    // Held for its destructor, which puts the flags back after the loop has changed them through
    // FollowApplication.
    CrossPlatform::ScopedMobile restore(false);
    for (const Case& c : cases) {
        // Starts each case from a clean Application, so that neither platform nor mobile mark
        // carries over from the row before.
        Application::ResetForTests();
        Application::SetPlatform(c.platform);
        if (c.markedMobile) Application::SetMobilePlatform(true);
        // Must come after the platform and the mark have been set, since the flags are derived
        // from them.
        CrossPlatform::FollowApplication();
        const std::string where = std::string(quillon::platform::ToString(c.platform)) + (c.markedMobile ? " (mobile)" : "");
        EXPECT_EQ(CrossPlatform::IsAndroid, c.android) << where;
        EXPECT_EQ(CrossPlatform::IsIOS, c.ios) << where;
        EXPECT_EQ(CrossPlatform::IsMobile, c.mobile) << where;
        EXPECT_EQ(CrossPlatform::IsStandalone, c.standalone) << where;
    }
    Application::ResetForTests();
}
