/*
 * Steps the game through raids frame by frame and checks each written picture against the live UI
 * objects: a label or image counts as shown when enough pixels of its colour lie inside its own
 * screen box. The lookup helpers search for the raid, panel and player afresh on each call,
 * because these come and go while frames run. The waiting helpers depend on order: a raid must
 * exist before the start card is awaited, and the fight must run before it can be cut short or
 * won. A picture has to be compared before further frames move the objects it shows.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "combat/damage/Damagable.h"
#include "combat/enemies/Enemy.h"
#include "base/slots/Dungeon.h"
#include "base/slots/DungeonBlockInstance.h"
#include "core/model/Player.h"
#include "core/session/GameManager.h"
#include "core/session/SavingItems.h"
#include "frontend/window/GameWindowFixture.h"
#include "platform/loop/Time.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/TextLabel.h"
#include "raids/battle/BattleManager.h"
#include "raids/battle/Raid.h"
#include "raids/encounters/BaseSpecialEncounter.h"
#include "raids/levelup/UpgradeCard.h"
#include "raids/levelup/UpgradeCardPicker.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/carousel/PanelShortcutButton.h"
#include "ui/raid/AbilityIndicator.h"
#include "ui/raid/ArenaItem.h"
#include "ui/raid/AttackPanelUI.h"
#include "ui/raid/CounterUI.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/raid/EndTestDefensesUIView.h"
#include "ui/raid/RaidStartUIView.h"
#include "ui/raid/RaidUIView.h"
#include "ui/raid/SpecialEncounterView.h"
#include "ui/raid/UnlockedAbilitiesIndicators.h"
#include "ui/views/Modal.h"
#include "ui/widgets/SimpleButton.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::CountShade;
using quillon::testing::DistinctColours;
using quillon::testing::ScreenBox;

namespace {

// The raid screens of the shipped game in a real window: the raid tab, the raid-start card, the
// HUD mid-fight, a level-up choice, the surrender and resume dialogs and both result screens, each
// checked where the player looks; and a whole raid played with the mouse and the keyboard.
class RaidScreensTest : public quillon::testing::GameWindowFixture {
protected:
    // A short fight keeps the window test quick; the raid's rules do not depend on its length.
    static constexpr float RAID_SECONDS = 30.0f;
    // The frame length while waiting for the raid to come to what is looked at.
    static constexpr double WAITING_FRAME = 1.0 / 30.0;

    static BattleManager* Battle() { return BattleManager::ExistingInstance(); }
    // Null both when there is no battle manager and when it has no raid, so the polling predicates
    // below can call it on frames where neither exists yet.
    static Raid* CurrentRaid() { return Battle() ? Battle()->CurrentRaid() : nullptr; }
    static AttackPanelUI* Panel() { return FindObjectOfType<AttackPanelUI>(true); }
    static Player& ThePlayer() { return GameManager::Instance()->GetPlayer(); }
    static float Amount(const std::string& resource) {
        for (const auto& tuple : ThePlayer().Economy().ResourcesTuple()) {
            if (tuple.Resource && tuple.Resource->Name == resource) return tuple.Amount;
        }
        // No stock is found under that name; -1 keeps this apart from a resource that is present
        // with an amount of 0.
        return -1;
    }
    // The base with its carousel settled, then the raid tab clicked.
    void OpenRaidTab() {
        // A fatal assertion leaves only this function, so the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(StartGame()) << Errors();
        Random::InitState(20);  // the same opponent and block on every run
        // At 1/60 s these are two thirds of a second. Click takes the tab's rectangle at the
        // moment it is called, so a carousel still in motion could carry the tab away from the
        // clicked point.
        Frames(40);
        auto* group = FindObjectOfType<PanelGroup>();
        ASSERT_NE(group, nullptr);
        ASSERT_FALSE(group->Shortcuts().empty());
        PanelShortcutButton* tab = group->Shortcuts().front();
        Click(tab->GetGameObject()->GetTransform()->Find("Button")->GetGameObject());
        Frames(30);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(Panel()->GetGameObject()->ActiveInHierarchy()) << "the click opened the raid tab";
    }
    // After the raid button's press: the fight shortened, then frames until the start card has
    // nearly grown to its size (once it has, the raid goes on to the hero and the HUD).
    RaidStartUIView* WaitForStartCard() {
        // ASSERT macros need a function that returns void, so failure is reported with EXPECT and
        // passed on as null; the callers assert on the returned pointer.
        EXPECT_NE(CurrentRaid(), nullptr) << "the press started a raid";
        if (!CurrentRaid()) return nullptr;
        // Set before the wait, so the short length is in place before the fight begins.
        Battle()->SetBattleTime(RAID_SECONDS);
        // At most 300 frames of 1/30 s, which is 10 s of game time.
        if (!FramesUntil([] { return FindObjectOfType<RaidStartUIView>() != nullptr; }, 30 * 10, WAITING_FRAME))
            return nullptr;
        // Here the frames are the default 1/60 s, about 0.37 s in all. The card is then looked up
        // again rather than remembered, so one that has gone in the meantime gives null instead of
        // a stale pointer.
        Frames(22);
        return FindObjectOfType<RaidStartUIView>();
    }
    // Counts defenders whose 40 by 40 pixel box around the projected position lies wholly on the
    // screen; one that straddles an edge is left out. It needs an existing battle manager, since
    // Battle() is used without a test.
    static int DefendersInView() {
        int seen = 0;
        for (const auto& enemy : Battle()->RuntimeEnemies()) {
            if (enemy && OnTheScreen(Around(OnScreen(enemy->GetTransform()->Position()), 20.0f))) ++seen;
        }
        return seen;
    }
    // Gives up after 360 frames of 1/30 s, or 12 s of game time, and returns false; callers then
    // print the logged errors.
    bool WaitForFight() {
        return FramesUntil([] { return CurrentRaid() && CurrentRaid()->InFight(); }, 30 * 12, WAITING_FRAME);
    }
    // Every living defender takes a deadly hit.
    static void KillTheDefenders() {
        for (const auto& enemy : Battle()->RuntimeEnemies()) {
            // List entries can be empty references, and a dead defender may still be listed.
            // PlayToTheEnd runs this before each frame, so without the IsDead test the same body
            // would be hit again and again.
            Enemy* alive = enemy.Get();
            Damagable* health = alive ? alive->GetGameObject()->GetComponentInChildren<Damagable>() : nullptr;
            if (health && !health->IsDead()) health->Hit(1000);
        }
    }
    // The result screen as the player sees it: header, damage, MMR change, the won stars, the back
    // button, and the victory or the loss line.
    void ExpectResultScreen(EndRaidUIView& screen, const std::string& name, bool victory) {
        // Shot steps one more frame before writing the picture, and the rectangles read below
        // belong to that same frame.
        SDL_Surface* shot = Shot(name);
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(TextShows(shot, screen.VictoryLoseText.Get()));
        EXPECT_TRUE(TextShows(shot, screen.TotalDamage.Get()));
        EXPECT_TRUE(TextShows(shot, screen.MMRValue.Get())) << "the MMR change";
        for (const Ref<Image>& star : screen.Stars) {
            // Stars that were not won are passed over, so this loop does not prove how many there
            // are; a test that expects a certain number has to check that itself.
            if (star->GetGameObject()->ActiveSelf()) {
                EXPECT_TRUE(ImageShows(shot, star->GetGameObject(), 0.2f));
            }
        }
        EXPECT_TRUE(ImageShows(shot, screen.Button->GetGameObject())) << "the back button";
        // Both objects are compared, so a screen showing the two lines together, or neither, fails
        // for either outcome.
        EXPECT_EQ(screen.victoryObject->ActiveInHierarchy(), victory);
        EXPECT_EQ(screen.loseObject->ActiveInHierarchy(), !victory);
        EXPECT_TRUE(TextShows(shot, (victory ? screen.victoryObject : screen.loseObject)->GetComponent<TextLabel>()));
        SDL_FreeSurface(shot);
    }
    // The raid's time runs out a second from now (what is left to see of the fight has been seen).
    static void EndTheFightSoon() { Battle()->SetBattleTime(Battle()->ElapsedBattleTime() + 1.0f); }
    // Frames until the result screen is up; `fight` kills the defenders as they come.
    bool PlayToTheEnd(bool fight, int limit) {
        // The predicate acts as well as tests: FramesUntil calls it before each frame and once
        // more after the last, so defenders that appear during one frame are hit before the next.
        return FramesUntil(
            [fight] {
                // Hits are dealt only while the fight runs, which leaves the stages before and
                // after it untouched.
                if (fight && CurrentRaid() && CurrentRaid()->InFight()) KillTheDefenders();
                return CurrentRaid() && CurrentRaid()->Ended();
            },
            limit);
    }
    // The text of a label shows: some of its pixels are the label's colour.
    static ::testing::AssertionResult TextShows(SDL_Surface* shot, TextLabel* label) {
        // The checks go from missing to hidden to off the screen to not drawn, so the message
        // names the first reason that applies, and the rectangle is read only from a label that
        // exists and is active.
        if (!label) return ::testing::AssertionFailure() << "no label";
        if (!label->GetGameObject()->ActiveInHierarchy()) return ::testing::AssertionFailure() << "the label is hidden";
        const ScreenBox box = RectOf(label->GetGameObject());
        if (!OnTheScreen(box)) {
            return ::testing::AssertionFailure() << "'" << label->Text() << "' lies off the screen at " << box.Left
                                                 << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
        }
        const Color c = label->GetColor();
        // The label's own alpha is dropped and its red, green and blue are looked for at full
        // alpha.
        const int lit = CountShade(shot, box, Color(c.r, c.g, c.b, 1.0f), 0.8f);
        // Letters cover little of their box, so the floor is a small fixed count instead of a
        // share of the area: 4 matching pixels fail, 5 pass.
        if (lit < 5) return ::testing::AssertionFailure() << "'" << label->Text() << "' is not drawn (" << lit << " pixels)";
        return ::testing::AssertionSuccess();
    }
    // An image shows in its own colour over a share of its box (a see-through one as blended over
    // what lies just left of it).
    static ::testing::AssertionResult ImageShows(SDL_Surface* shot, GameObject* go, float share = 0.4f) {
        if (!go) return ::testing::AssertionFailure() << "no image";
        if (!go->ActiveInHierarchy()) return ::testing::AssertionFailure() << go->Name() << " is hidden";
        const ScreenBox box = RectOf(go);
        if (!OnTheScreen(box)) {
            return ::testing::AssertionFailure() << go->Name() << " lies off the screen at " << box.Left << ","
                                                 << box.Bottom << " .. " << box.Right << "," << box.Top;
        }
        Color c = go->GetComponent<Image>()->DrawColor();
        // A see-through image never appears in its plain colour, so the expected one is mixed with
        // a pixel 2 to the left of the box. A channel of 0.8 at alpha 0.5 over 0.2 gives 0.8 * 0.5
        // + 0.2 * 0.5 = 0.5. This assumes the background is the same beside the image as behind
        // it. Closer than 2 pixels to the left edge there is nothing to sample, and the unmixed
        // colour is used.
        if (c.a < 0.99f && box.Left >= 2.0f) {
            const Color behind = quillon::testing::PixelAt(shot, {box.Left - 2.0f, (box.Bottom + box.Top) / 2.0f});
            c = Color(c.r * c.a + behind.r * (1 - c.a), c.g * c.a + behind.g * (1 - c.a), c.b * c.a + behind.b * (1 - c.a), 1.0f);
        }
        const float area = (box.Right - box.Left) * (box.Top - box.Bottom);
        const int lit = CountShade(shot, box, Color(c.r, c.g, c.b, 1.0f), 0.8f);
        // The needed count grows with the box: 50 by 40 pixels is an area of 2000, so the default
        // share of 0.4 asks for 800 matching pixels. Callers pass a lower share for images that
        // fill less of their rectangle.
        if (lit < area * share) return ::testing::AssertionFailure() << go->Name() << " is not drawn (" << lit << " of " << area << ")";
        return ::testing::AssertionSuccess();
    }
};

// One raid runs through all the blocks, so their order matters: the hud pointer is kept from the
// first fight picture on, and each dialog or card must be gone before the next is opened.
TEST_F(RaidScreensTest, FromTheRaidTabThroughTheFightToTheVictoryScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    {
        SDL_Surface* shot = Shot("raid-tab");
        ASSERT_NE(shot, nullptr);
        AttackPanelUI* panel = Panel();
        auto* arena = panel->ContextParent->GetComponentInChildren<ArenaItem>();
        ASSERT_NE(arena, nullptr) << "the current arena's card";
        EXPECT_TRUE(ImageShows(shot, arena->GetGameObject()));
        EXPECT_TRUE(TextShows(shot, arena->Name.Get()));
        EXPECT_TRUE(ImageShows(shot, panel->RaidButton->GetGameObject()));
        EXPECT_TRUE(panel->RaidButton->Button->IsInteractable()) << "a fresh player can pay a raid";
        // The same price that the mouse-played raid below sees leave the player's Energy.
        EXPECT_EQ(panel->RaidButton->Value->Text(), "5");
        EXPECT_TRUE(TextShows(shot, panel->RaidButton->Text.Get()));
        EXPECT_TRUE(TextShows(shot, panel->RaidButton->Value.Get())) << "the raid's cost";
        EXPECT_TRUE(ImageShows(shot, panel->RaidButton->Icon->GetGameObject(), 0.2f)) << "the cost's resource";
        SDL_FreeSurface(shot);
    }

    // Pressed directly instead of through the event queue; the mouse-and-keyboard test covers the
    // real click on this button.
    Panel()->RaidButton->Button->Press();
    RaidStartUIView* card = WaitForStartCard();
    ASSERT_NE(card, nullptr) << Errors();
    {
        SDL_Surface* shot = Shot("raid-start");
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(ImageShows(shot, card->GetGameObject()->GetTransform()->Find("Card")->GetGameObject()));
        EXPECT_FALSE(card->PlayerName->Text().empty());
        EXPECT_TRUE(TextShows(shot, card->PlayerName.Get())) << "the opponent's name";
        EXPECT_TRUE(TextShows(shot, card->PlayerLevel.Get())) << "its level";
        EXPECT_GT(card->ContentRef->ChildCount(), 0) << "the loot bars";
        SDL_FreeSurface(shot);
    }

    ASSERT_TRUE(WaitForFight()) << Errors();
    // Waits at most 600 frames of 1/30 s, or 20 s, which stays below the 30 s the fight lasts.
    ASSERT_TRUE(FramesUntil([] { return DefendersInView() > 0; }, 30 * 20, WAITING_FRAME)) << "the defenders come to the hero";
    RaidUIView* hud = CurrentRaid()->Hud();
    ASSERT_NE(hud, nullptr);
    {
        SDL_Surface* shot = Shot("raid-hud");
        ASSERT_NE(shot, nullptr);
        // A blank or nearly uniform picture fails here, before the single elements are looked at.
        EXPECT_GE(DistinctColours(shot), 16);
        EXPECT_TRUE(TextShows(shot, hud->Counter->Text.Get())) << "the countdown";
        EXPECT_TRUE(ImageShows(shot, hud->Counter->Image->GetGameObject(), 0.2f)) << "its ring";
        EXPECT_TRUE(TextShows(shot, hud->CurrentXp.Get())) << "the experience";
        EXPECT_TRUE(TextShows(shot, hud->NextLevelXp.Get())) << "the next level's experience";
        EXPECT_TRUE(ImageShows(shot, hud->PlayerXP->GetGameObject(), 0.3f)) << "the experience bar";
        EXPECT_TRUE(ImageShows(shot, hud->PlayerHP->FillRect->GetGameObject(), 0.6f)) << "the health bar, full";
        EXPECT_TRUE(TextShows(shot, hud->OpponentName.Get()));
        EXPECT_TRUE(ImageShows(shot, hud->Flee->GetGameObject()));
        UnlockedAbilitiesIndicators* indicators = hud->Indicators();
        ASSERT_NE(indicators, nullptr);
        int shown = 0;
        for (AbilityIndicator* indicator : indicators->GetGameObject()->GetComponentsInChildren<AbilityIndicator>()) {
            SCOPED_TRACE(indicator->GetGameObject()->Name());
            EXPECT_TRUE(ImageShows(shot, indicator->GetGameObject(), 0.3f));
            ++shown;
        }
        EXPECT_EQ(shown, 5) << "two abilities and three locked slots";
        GameObject* hero = CurrentRaid()->Hero();
        ASSERT_NE(hero, nullptr);
        Renderer* body = hero->GetComponentInChildren<Renderer>();
        ASSERT_NE(body, nullptr);
        const Color heroColour = body->GetSharedMaterial()->GetColor();
        // The box is 40 by 40 pixels, 1600 in all, so a little over a sixteenth of it must carry
        // the colour of the hero's material.
        EXPECT_GT(CountShade(shot, Around(OnScreen(body->GetTransform()->Position()), 20.0f), heroColour, 0.4f), 100)
            << "the hero in the middle of the fight";
        int defendersSeen = 0;
        for (const auto& enemy : Battle()->RuntimeEnemies()) {
            if (!enemy) continue;
            const ScreenBox around = Around(OnScreen(enemy->GetTransform()->Position()), 12.0f);
            // The flat ground is one colour; a defender standing on it adds its lit and shaded faces.
            if (OnTheScreen(around) && DistinctColours(shot, around) >= 3) ++defendersSeen;
        }
        // One visible defender is enough, since others may be outside the view or hidden at this
        // moment.
        EXPECT_GT(defendersSeen, 0) << "a defender is seen";
        SDL_FreeSurface(shot);
    }

    // A boss encounter's card over the fight.
    for (BaseSpecialEncounter* encounter : Battle()->_possibleEncounters) {
        SCOPED_TRACE(encounter->Name);
        // Raised directly for each possible encounter, so every card gets its picture without
        // waiting for the fight to bring it up.
        Battle()->OnSpecialEncounter(*encounter, Battle()->GetEncounterType(*encounter));
        Frames(10);
        auto* popup = FindObjectOfType<SpecialEncounterView>();
        ASSERT_NE(popup, nullptr);
        SDL_Surface* shot = Shot("raid-encounter-" + encounter->Name);
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(TextShows(shot, popup->_encounterName.Get()));
        EXPECT_TRUE(TextShows(shot, popup->_description.Get()));
        EXPECT_TRUE(TextShows(shot, popup->_goldReward.Get()));
        SDL_FreeSurface(shot);
        Destroy(popup->GetGameObject());
        // The frame lets the destruction take effect before the next round; otherwise the search
        // by type could find the previous encounter's card again.
        Frames(1);
    }

    // Experience for one level, as the hero's collector reports it, opens the card picker.
    CurrentRaid()->DropCollected(1, CurrentRaid()->NextLevelXp());
    Frames(30);
    UpgradeCardPicker* picker = Battle()->UpgradeCardPickerInstance();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->IsShowing());
    {
        SDL_Surface* shot = Shot("raid-cards");
        ASSERT_NE(shot, nullptr);
        int cards = 0;
        for (const Ref<UpgradeCard>& upgradeCard : picker->Cards()) {
            // Empty and inactive slots are not on offer, so they neither count towards the two
            // cards needed nor get compared with the picture.
            if (!upgradeCard || !upgradeCard->GetGameObject()->ActiveSelf()) continue;
            SCOPED_TRACE(upgradeCard->Header->Text());
            ++cards;
            EXPECT_TRUE(OnTheScreen(RectOf(upgradeCard->GetGameObject())));
            EXPECT_TRUE(TextShows(shot, upgradeCard->Header.Get()));
            EXPECT_TRUE(TextShows(shot, upgradeCard->Description.Get()));
        }
        EXPECT_GE(cards, 2);
        SDL_FreeSurface(shot);
    }
    picker->Select(0);
    EXPECT_FALSE(picker->IsShowing()) << "one choice per level";
    // IsShowing turns false as soon as a card is chosen, while the object may stay active for some
    // frames more. Waiting for it, up to 2 s, keeps the picker out of the way of the click on the
    // flee button.
    ASSERT_TRUE(FramesUntil([picker] { return !picker->GetGameObject()->ActiveSelf(); }, 120)) << "the picker goes";

    // The surrender dialog over the fight; cancelled, the fight goes on.
    Click(hud->Flee->GetGameObject());
    Modal* flee = hud->FleeModal();
    ASSERT_NE(flee, nullptr) << "the flee click opened the surrender dialog";
    Frames(20);
    {
        SDL_Surface* shot = Shot("raid-surrender");
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(TextShows(shot, flee->Text.Get()));
        EXPECT_TRUE(ImageShows(shot, flee->Approve->GetGameObject()));
        EXPECT_TRUE(ImageShows(shot, flee->Cancel->GetGameObject()));
        SDL_FreeSurface(shot);
    }
    Click(flee->Cancel->GetGameObject());
    Frames(2);
    EXPECT_EQ(hud->FleeModal(), nullptr);
    EXPECT_TRUE(CurrentRaid()->InFight()) << "cancel does not flee";

    // The window loses focus: the resume dialog waits for the player.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Lets the game run with the focus lost before the event that gives it back is queued.
    Frames(2);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(20);
    // The search takes any modal, which is unambiguous only because the surrender dialog was
    // closed before.
    auto* resume = FindObjectOfType<Modal>();
    ASSERT_NE(resume, nullptr) << "the resume dialog";
    {
        SDL_Surface* shot = Shot("raid-resume");
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(TextShows(shot, resume->Text.Get()));
        // The dialog is closed with its approve button if it has one, otherwise with its close
        // button.
        Button* close = resume->Approve ? resume->Approve.Get() : resume->Close.Get();
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(ImageShows(shot, close->GetGameObject()));
        SDL_FreeSurface(shot);
        Click(close->GetGameObject());
    }
    Frames(2);
    EXPECT_EQ(FindObjectOfType<Modal>(), nullptr) << "any of its buttons closes it";

    // SetBattleTime takes the whole length of the fight, not what remains: 12 s in, it is set to
    // 13. The 300 frames allowed below are 5 s, which leaves about 4 s for the raid to wind up.
    EndTheFightSoon();
    ASSERT_TRUE(PlayToTheEnd(true, 60 * 5)) << Errors();
    ASSERT_TRUE(CurrentRaid()->Victory());
    Frames(60);
    EndRaidUIView* screen = CurrentRaid()->EndScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->VictoryLoseText->Text(), "Victory!");
    // ExpectResultScreen skips inactive stars, so that all of them were won has to be checked
    // here.
    for (const Ref<Image>& star : screen->Stars) EXPECT_TRUE(star->GetGameObject()->ActiveSelf()) << "three stars";
    ASSERT_NO_FATAL_FAILURE(ExpectResultScreen(*screen, "raid-victory", true));
    // Kept for last, so an error logged at any stage fails the test even when every picture
    // matched.
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(RaidScreensTest, AHeroKilledMidFightEndsOnTheDefeatScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    Panel()->RaidButton->Button->Press();
    ASSERT_NE(WaitForStartCard(), nullptr) << Errors();
    ASSERT_TRUE(WaitForFight()) << Errors();
    Frames(60);
    Damagable* hero = CurrentRaid()->HeroHealth();
    ASSERT_NE(hero, nullptr);
    // The damage is built on the hero's current health, so it exceeds it whatever that value is.
    hero->Hit(hero->CurrentHP + 1000);
    // No defender is hit, and the 2 s limit comes long before the 30 s fight would run out, so it
    // is the hero's death that must end the raid.
    ASSERT_TRUE(PlayToTheEnd(false, 120)) << Errors();
    ASSERT_FALSE(CurrentRaid()->Victory());
    Frames(60);
    EndRaidUIView* screen = CurrentRaid()->EndScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->VictoryLoseText->Text(), "Loss") << "no star";
    ASSERT_NO_FATAL_FAILURE(ExpectResultScreen(*screen, "raid-defeat", false));
    EXPECT_TRUE(Errors().empty()) << Errors();
}

// Starts from the game manager instead of the raid tab, so there is no start card to wait for and
// the random state is not seeded.
TEST_F(RaidScreensTest, ATestOfTheOwnDefencesEndsOnItsOwnResultScreen) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    GameManager::Instance()->BattleSelf();
    ASSERT_NE(CurrentRaid(), nullptr) << Errors();
    ASSERT_TRUE(CurrentRaid()->IsSelf());
    ASSERT_TRUE(WaitForFight()) << Errors();
    EndTheFightSoon();
    ASSERT_TRUE(PlayToTheEnd(true, 60 * 5)) << Errors();
    Frames(60);
    // This raid has a result view of its own type, so it is searched for by type and not taken
    // from EndScreen().
    auto* screen = FindObjectOfType<EndTestDefensesUIView>();
    ASSERT_NE(screen, nullptr);
    SDL_Surface* shot = Shot("raid-test-defences");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(screen->VictoryLoseText->Text(), "Victory!");
    EXPECT_TRUE(TextShows(shot, screen->VictoryLoseText.Get()));
    EXPECT_TRUE(TextShows(shot, screen->TotalDamage.Get()));
    // Unlike ExpectResultScreen this does not skip inactive stars: ImageShows fails on a hidden
    // one, so all of them must be lit.
    for (const Ref<Image>& star : screen->Stars) EXPECT_TRUE(ImageShows(shot, star->GetGameObject(), 0.2f));
    EXPECT_TRUE(ImageShows(shot, screen->Button->GetGameObject())) << "the back button";
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

// The player's own hands only: clicks on the raid tab, the raid button, a card and the result
// screen's button, the hero walked with W A S D and the arrows, a second card picked with its key.
TEST_F(RaidScreensTest, ARaidPlayedWithMouseAndKeyboardEndsBackAtTheBaseWithItsOutcomeSaved) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    // Read before the click, so the price can be checked as a difference from whatever the player
    // starts with.
    const float energy = Amount("Energy");
    Click(Panel()->RaidButton->GetGameObject());
    ASSERT_NE(CurrentRaid(), nullptr) << "the click started a raid";
    // A click handled twice would take 10 and fail.
    EXPECT_FLOAT_EQ(Amount("Energy"), energy - 5) << "and paid for it once";
    ASSERT_NE(WaitForStartCard(), nullptr) << Errors();
    ASSERT_TRUE(WaitForFight()) << Errors();

    GameObject* hero = CurrentRaid()->Hero();
    ASSERT_NE(hero, nullptr);
    struct Walk {
        SDL_Scancode Key;
        const char* Name;
    };
    for (const Walk& walk : {Walk{SDL_SCANCODE_W, "W"}, Walk{SDL_SCANCODE_D, "D"}, Walk{SDL_SCANCODE_S, "S"},
                             Walk{SDL_SCANCODE_A, "A"}, Walk{SDL_SCANCODE_UP, "up"}, Walk{SDL_SCANCODE_LEFT, "left"}}) {
        SCOPED_TRACE(walk.Name);
        const Vector3 before = hero->GetTransform()->Position();
        // The key is released and one more frame stepped before the position is read, so no key is
        // still down when the next one is tried.
        HoldKey(walk.Key, 20);
        const Vector3 after = hero->GetTransform()->Position();
        // Height is left out, so only movement over the ground counts: 0.6 along x and 0.8 along z
        // make a length of 1.0 and pass. The direction is not checked, just that a third of a
        // second of holding the key moves the hero more than 0.5.
        EXPECT_GT(glm::length(Vector3(after.x - before.x, 0.0f, after.z - before.z)), 0.5f) << "the hero walks";
    }

    UpgradeCardPicker* picker = nullptr;
    auto reachLevel = [&picker] {
        // The amount is asked for at each call, so the second level is reached with its own
        // requirement and not with the first one's.
        CurrentRaid()->DropCollected(1, CurrentRaid()->NextLevelXp());
        // Stored through the reference capture, so the clicks and waits after each call use the
        // picker this call found.
        picker = Battle()->UpgradeCardPickerInstance();
        return picker && picker->IsShowing();
    };
    ASSERT_TRUE(reachLevel()) << "a level opens the card picker";
    Frames(20);
    Click(picker->Cards().front()->GetGameObject());
    EXPECT_FALSE(picker->IsShowing()) << "the click picked the first card";
    // The picker must be gone before the next level is granted, or the second opening could not be
    // told from the first.
    ASSERT_TRUE(FramesUntil([picker] { return !picker->GetGameObject()->ActiveSelf(); }, 120));
    ASSERT_TRUE(reachLevel()) << "the next level opens it again";
    Frames(20);
    HoldKey(SDL_SCANCODE_2, 2);
    EXPECT_FALSE(picker->IsShowing()) << "key 2 picked the second card";
    ASSERT_TRUE(FramesUntil([picker] { return !picker->GetGameObject()->ActiveSelf(); }, 120));

    EndTheFightSoon();
    ASSERT_TRUE(PlayToTheEnd(true, 60 * 5)) << Errors();
    ASSERT_TRUE(CurrentRaid()->Victory());
    Frames(60);
    EndRaidUIView* screen = CurrentRaid()->EndScreen();
    ASSERT_NE(screen, nullptr);
    Click(screen->Button->GetGameObject());
    ASSERT_TRUE(FramesUntil(
        [] {
            // The result screen is left for the base over several frames, so the manager is tested
            // before use, and the player's dungeon is asked last, once the HUD is up and the
            // result view is gone.
            UIManager* ui = UIManager::Instance();
            return ui && ui->MainUI->ActiveInHierarchy() && !FindObjectOfType<EndRaidUIView>() &&
                   ThePlayer().GetDungeon().Active().IsLoaded();
        },
        60 * 10))
        << "the click on the result screen's button returns to the base";
    // This reads the live amount; the record parsed below must hold the same 20, which shows that
    // the result was also written out.
    EXPECT_FLOAT_EQ(Amount("MMR"), 20) << "three stars' MMR";
    const auto record = SavingItems::FromJson(PlayerPrefs::GetString(SavingItems::KEY));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Resources.at("MMR"), 20) << "the outcome is in the save record";
    // The default of 0 means that a streak that was never stored fails the comparison.
    EXPECT_EQ(PlayerPrefs::GetInt("OutcomeStreak", 0), 1);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

}  // namespace
