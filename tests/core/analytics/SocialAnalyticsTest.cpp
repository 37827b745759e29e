/*
 * Runs SocialAnalytics against a local social SDK and checks what a scene start and a hide-game
 * signal lead to. The fixture registers the SDK first; adding the component then initialises and
 * activates it, and the tests read the SDK's counters, the log or the time scale. The hide-game
 * handler belongs to the class and not to an object, so it can outlive the component and has to be
 * cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/analytics/AnalyticsFixture.h"
#include "core/analytics/PushMessages.h"
#include "core/analytics/SocialAnalytics.h"
#include "platform/loop/Time.h"
#include "platform/sdk/SocialSdk.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::AnalyticsFixture;

namespace {

class SocialAnalyticsTest : public AnalyticsFixture {
protected:
    SocialAnalyticsTest() { Sdks::SetSocial(social_); }
    // A test's handler can hold references to its locals, so none may stay set once the test has
    // ended, even if a check stops it early.
    ~SocialAnalyticsTest() override { SocialAnalytics::SetHideGameHandler(nullptr); }

    std::shared_ptr<LocalSocialSdk> social_ = std::make_shared<LocalSocialSdk>();
};

TEST_F(SocialAnalyticsTest, InitialisesTheSdkAndReportsActivation) {
    Add<SocialAnalytics>();
    EXPECT_TRUE(social_->IsInitialized());
    EXPECT_EQ(social_->ActivationCount(), 1);

    // Already running (a second scene object, or a restart of the scene): activation only.
    Add<SocialAnalytics>();
    EXPECT_EQ(social_->ActivationCount(), 2);
}

TEST_F(SocialAnalyticsTest, FailedInitialisationIsLoggedAndActivatesNothing) {
    social_->SetInitSucceeds(false);
    Add<SocialAnalytics>();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Failed to initialize the social SDK"));
    EXPECT_EQ(social_->ActivationCount(), 0);
}

TEST_F(SocialAnalyticsTest, HideGameSetsTheTimeScaleUntilAHandlerTakesOver) {
    Add<SocialAnalytics>();
    ASSERT_TRUE(social_->TriggerHideGame(false));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    social_->TriggerHideGame(true);
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // The pause controller's way in: the handler gets the flag and the time scale is its business.
    std::vector<bool> shown;
    SocialAnalytics::SetHideGameHandler([&](bool isGameShown) { shown.push_back(isGameShown); });
    // 0.5 is neither of the values the default sets (0 hidden, 1 shown), so finding it unchanged
    // shows that the default stayed out.
    Time::SetTimeScale(0.5f);
    social_->TriggerHideGame(false);
    social_->TriggerHideGame(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(Time::TimeScale(), 0.5f);

    SocialAnalytics::SetHideGameHandler(nullptr);
    social_->TriggerHideGame(false);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "an empty handler puts the default back";
}

TEST_F(SocialAnalyticsTest, PushMessagesDoesNothing) {
    Add<PushMessages>();
    StepFrames(1);
    EXPECT_TRUE(SentNames.empty());
}

}  // namespace
