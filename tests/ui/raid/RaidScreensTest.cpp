/*
 * Drives the raid screens through their public controls and reads back labels, active flags and
 * callback counts. The first two tests call pure text formatters, while the fixture tests build a
 * view from its content template or put a component on a bare object. Game types are registered
 * before each fixture test, so they are known by the time a template is loaded. Clicks are raised
 * directly on button events, and frames are stepped where a timer or a destruction has to take
 * effect before the result is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameTypes.h"
#include "core/pause/PauseController.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/object/GameObject.h"
#include "platform/ui/controls/Button.h"
#include "raids/opponents/Bot.h"
#include "support/EngineFixture.h"
#include "ui/raid/CounterUI.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/raid/RaidResultText.h"
#include "ui/raid/RaidUIView.h"
#include "ui/widgets/ResourceBarView.h"
#include "ui/views/Modal.h"
#include "ui/hud/UIManager.h"
#include "ui/raid/UpgradeCardPopup.h"
#include "base/abilities/AbilityModel.h"
#include "ui/abilities/AbilityInfoView.h"
#include "ui/raid/AbilityIndicator.h"
#include "ui/raid/UnlockedAbilitiesIndicators.h"

namespace quillon::testing {
namespace {

TEST(RaidResultTextTest, HeadersDamageAndSignedNumbers) {
    // Seven stars get the same header as three, so a count past the end of the table falls back to
    // its last entry.
    const std::pair<int, std::string> headers[] = {{0, "Loss"}, {1, "Ouch"}, {2, "Almost There..."}, {3, "Victory!"}, {7, "Victory!"}};
    for (const auto& [stars, text] : headers) EXPECT_EQ(RaidResultText::Header(RaidResultText::STARS_TO_HEADER, stars), text);
    EXPECT_EQ(RaidResultText::DamageText(0), "0%");
    // 0.004 is 0.4 percent and loses its digit, while exact zero above keeps it, so zero must not
    // go through the same number pattern as small fractions.
    EXPECT_EQ(RaidResultText::DamageText(0.004f), "%") << "\"###\" prints nothing below 0.5";
    EXPECT_EQ(RaidResultText::DamageText(0.456f), "46%");
    EXPECT_EQ(RaidResultText::SignedText(0), "0");
    EXPECT_EQ(RaidResultText::SignedText(12), "+12");
    EXPECT_EQ(RaidResultText::SignedText(-7), "-7");
}

TEST(CounterUITest, MinutesAndSecondsOfTheTimeLeft) {
    // The fraction is dropped, not rounded: 75.4 s is 60 + 15 and 3599.9 s stays at 59 : 59
    // instead of becoming 60 : 00. Negative time is held at zero.
    EXPECT_EQ(CounterUI::FormatTimeLeft(75.4), "01 : 15");
    EXPECT_EQ(CounterUI::FormatTimeLeft(-3), "00 : 00");
    EXPECT_EQ(CounterUI::FormatTimeLeft(3599.9), "59 : 59");
}

class RaidScreensTest : public EngineFixture {
protected:
    void SetUp() override { RegisterGameTypes(); }
    template <class T>
    T* Make(const std::string& path) {
        const auto* tpl = platform::Resources::Load<platform::Template>(path);
        // A fatal ASSERT needs a function that returns void, so a missing template is only
        // recorded here and null is returned. Callers assert on the result before they use it.
        EXPECT_NE(tpl, nullptr) << path;
        return tpl ? platform::InstantiateAs<T>(*tpl) : nullptr;
    }
};

TEST_F(RaidScreensTest, TheCountdownWarnsBelowTenSecondsAndShowsItsNoticeOnce) {
    auto* hud = Make<RaidUIView>("Views/Raid/RaidHUD");
    ASSERT_NE(hud, nullptr);
    CounterUI* counter = hud->Counter.Get();
    ASSERT_NE(counter, nullptr);
    // From 12 s, the first frame leaves more than 11.3 s and the notice stays hidden. After 0.8 s
    // about 11.2 s are left and it shows, and after another 2.2 s about 9 s are left, which brings
    // up the accent.
    counter->CountFrom(12);
    StepFrames(1);
    EXPECT_FALSE(counter->Counter->ActiveSelf());
    StepSeconds(0.8);
    EXPECT_TRUE(counter->Counter->ActiveSelf()) << "from 11.3 s left";
    EXPECT_FALSE(counter->Eccent->GetGameObject()->ActiveSelf());
    StepSeconds(2.2);
    EXPECT_TRUE(counter->Eccent->GetGameObject()->ActiveSelf()) << "below 10 s left";
    // Elapsed time divided by a zero length would give NaN, which fails this comparison, so a zero
    // count needs a definite fill of 0.
    counter->CountFrom(0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(counter->Image->FillAmount(), 0.0f) << "a count from 0 s has nothing left";
}

TEST_F(RaidScreensTest, FleeOpensOneSurrenderDialogAndOnlyApproveFlees) {
    auto* hud = Make<RaidUIView>("Views/Raid/RaidHUD");
    ASSERT_NE(hud, nullptr);
    int fled = 0;
    Bot bot;
    bot.Name = "Rook";
    hud->Initialize(bot, {}, 90, {}, [&] { ++fled; });
    EXPECT_EQ(hud->OpponentName->Text(), "Rook");
    EXPECT_FALSE(hud->OpponentIcon->Enabled()) << "an opponent without a picture shows no blank icon";
    // The second click arrives while the first dialog is still open and must not stack another one
    // on it.
    hud->Flee->OnClick.Invoke();
    hud->Flee->OnClick.Invoke();
    EXPECT_EQ(platform::FindObjectsOfType<Modal>().size(), 1u);
    Modal* modal = hud->FleeModal();
    ASSERT_NE(modal, nullptr);
    modal->Cancel->OnClick.Invoke();
    StepFrames(1);
    EXPECT_EQ(fled, 0);
    EXPECT_EQ(hud->FleeModal(), nullptr) << "Cancel closes the dialog";
    // The earlier modal pointer belongs to the destroyed dialog, so the new one is fetched from
    // the view again.
    hud->Flee->OnClick.Invoke();
    hud->FleeModal()->Approve->OnClick.Invoke();
    StepFrames(1);
    EXPECT_EQ(fled, 1);
}

TEST_F(RaidScreensTest, TheResultScreenShowsStarsDamageMmrAndTheRewards) {
    auto* screen = Make<EndRaidUIView>("Views/Raid/EndRaid");
    ASSERT_NE(screen, nullptr);
    int back = 0;
    int next = 0;
    // The fractional reward of 150.7 is expected as 150 below, cut off and not rounded up to 151.
    std::vector<ResourceAmountTuple> rewards{{platform::Resources::Load<ResourceModel>("Resources/Gold"), 150.7f}};
    screen->Populate(nullptr, [&] { ++back; }, [&] { ++next; }, 2, false, 0.456f, 40, 0.5f, rewards, -7, {}, true);
    EXPECT_EQ(screen->VictoryLoseText->Text(), "Almost There...");
    EXPECT_EQ(screen->TotalDamage->Text(), "46%");
    EXPECT_EQ(screen->MMRValue->Text(), "-7");
    // Two stars light indexes 0 and 1, so index 2 is the first that must stay dark.
    EXPECT_TRUE(screen->Stars[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->Stars[2]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->loseObject->ActiveSelf());
    EXPECT_FALSE(screen->victoryObject->ActiveSelf());
    // One reward fills the first resource bar, and the bars left over are hidden.
    EXPECT_TRUE(screen->Resources[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->Resources[1]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->Resources[0]->Value->Text(), "150");
    EXPECT_EQ(screen->_bossMmrReward->Text(), "0");
    EXPECT_TRUE(screen->_bonusRewardObject->ActiveSelf());
    screen->powerUpButtons[2]->OnClick.Invoke();
    screen->Button->OnClick.Invoke();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(RaidScreensTest, TheHudIndicatorsShowTheirAbilitiesOnTheirCardsAndAnUnlockFillsTheFirstLockedOne) {
    auto* hud = Make<RaidUIView>("Views/Raid/RaidHUD");
    ASSERT_NE(hud, nullptr);
    UnlockedAbilitiesIndicators* indicators = hud->Indicators();
    ASSERT_NE(indicators, nullptr);
    auto* slash = platform::Resources::Load<AbilityModel>("Abilities/Slash");
    auto* bomb = platform::Resources::Load<AbilityModel>("Abilities/FireBomb");
    ASSERT_NE(slash, nullptr);
    ASSERT_NE(bomb, nullptr);
    const UnlockedAbilitiesIndicators::AbilityAction initial[] = {{slash, nullptr}};
    indicators->Init(2, initial);
    // Looks the card up anew on each call and turns an empty indicator reference into null, so the
    // assertions can report it. It indexes without a bounds check and may only be called once the
    // size has been asserted.
    auto card = [&](std::size_t i) -> AbilityInfoView* {
        AbilityIndicator* indicator = indicators->Indicators()[i].Get();
        return indicator ? indicator->_abilityInfoView.Get() : nullptr;
    };
    ASSERT_EQ(indicators->Indicators().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) ASSERT_NE(card(i), nullptr) << i;
    EXPECT_EQ(card(0)->Model(), slash);
    EXPECT_EQ(card(0)->_name->Text(), "Slash");
    EXPECT_EQ(card(0)->_level->Text(), "1");
    EXPECT_EQ(card(1)->Model(), nullptr) << "a locked slot shows no ability";
    EXPECT_EQ(card(1)->_name->Text(), "");
    EXPECT_TRUE(card(0)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(card(1)->GetGameObject()->ActiveSelf()) << "a locked slot shows its empty frame";
    // Slot 0 already holds Slash, so the bomb must land in slot 1 and leave slot 2 empty.
    indicators->PopulateUnlock(bomb, nullptr);
    EXPECT_TRUE(card(1)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card(1)->Model(), bomb);
    EXPECT_EQ(card(1)->_name->Text(), "Fire Bomb");
    EXPECT_EQ(card(2)->Model(), nullptr);
}

TEST_F(RaidScreensTest, ALevelUpPopupClearsTheUpgradeFlagAtItsEndOrWhenItGoesFirst) {
    // The popup is never handed this manager, so the manager has to exist before the popup needs
    // to look it up.
    auto* ui = platform::GameObject::Create("HUD")->AddComponent<UIManager>();
    ui->UpgradeInProgress.OnNext(true);
    auto* popup = platform::GameObject::Create("Popup")->AddComponent<UpgradeCardPopup>();
    popup->LevelUpEnded();
    EXPECT_FALSE(ui->UpgradeInProgress.Value());
    // Raises the flag again as a later upgrade would. The first popup has already reported its
    // end, so its destruction must not clear a flag it no longer owns.
    ui->UpgradeInProgress.OnNext(true);
    platform::Destroy(popup->GetGameObject());
    StepFrames(1);
    EXPECT_TRUE(ui->UpgradeInProgress.Value()) << "ended once already";
    // This popup never reaches LevelUpEnded, so its destruction is the only chance to clear the
    // flag, which would otherwise stay set.
    auto* gone = platform::GameObject::Create("Popup")->AddComponent<UpgradeCardPopup>();
    platform::Destroy(gone->GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(ui->UpgradeInProgress.Value()) << "destroyed before its end";
}

}  // namespace
}  // namespace quillon::testing
