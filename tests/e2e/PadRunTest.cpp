#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "e2e/ErrorLines.h"
#include "combat/damage/Damagable.h"
#include "combat/enemies/Enemy.h"
#include "core/GameTypes.h"
#include "core/session/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/SelectableNavigation.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/layout/RectTransform.h"
#include "raids/battle/BattleManager.h"
#include "raids/levelup/UpgradeCardPicker.h"
#include "support/EngineFixture.h"
#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/carousel/PanelShortcutButton.h"
#include "ui/hud/UIManager.h"
#include "ui/raid/AttackPanelUI.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/raid/RaidUIView.h"
#include "ui/views/Modal.h"
#include "ui/widgets/SimpleButton.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The shipped game played with the gamepad alone (or the keyboard alone): no pointer event, no
// direct call on a button. The player moves the selection towards the control it wants, as one
// looking at the screen would, and presses it: the raid tab, its raid button, a level-up card,
// and the result screen's back button. The fight itself is scripted as in the raid run test
// (the defenders fall as they come).
class PadRunTest : public quillon::testing::EngineFixture {
protected:
    PadRunTest() {
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        SceneLoader::RegisterBuildScenes();
        SceneManager::LoadScene("Main");
    }
    ~PadRunTest() override {
        InputInjector::ReleaseAll();
        Shutdown();
        Resources::UnloadAll();
    }
    bool WaitForBase() {
        for (int i = 0; i < 600; ++i) {
            StepFrames(1);
            UIManager* ui = UIManager::Instance();
            if (ui && ui->MainUI.Get() && ui->MainUI->ActiveSelf() && GameManager::Instance() &&
                !GameManager::Instance()->IsInBattle())
                return true;
        }
        return false;
    }
    std::string Errors() { return quillon::testing::ErrorLines(Logs()); }

    // One press and release of a direction or of "press" on the chosen device.
    enum class Intent { Left, Up, Right, Down, Press };
    void Do(Intent intent) {
        if (keyboard_) {
            static constexpr Key KEYS[] = {Key::LeftArrow, Key::UpArrow, Key::RightArrow, Key::DownArrow, Key::Enter};
            // Tab brings the keyboard in when nothing is selected yet.
            const bool none = !EventSystem::Current() || !EventSystem::Current()->NavigationSelection();
            const Key key = none ? Key::Tab : KEYS[static_cast<int>(intent)];
            InputInjector::KeyDown(key);
            StepFrames(1);
            InputInjector::KeyUp(key);
        } else {
            static constexpr GamepadButton BUTTONS[] = {GamepadButton::DpadLeft, GamepadButton::DpadUp,
                                                        GamepadButton::DpadRight, GamepadButton::DpadDown,
                                                        GamepadButton::South};
            InputInjector::GamepadButtonDown(BUTTONS[static_cast<int>(intent)]);
            StepFrames(1);
            InputInjector::GamepadButtonUp(BUTTONS[static_cast<int>(intent)]);
        }
        StepFrames(1);
    }
    GameObject* Selected() {
        EventSystem* events = EventSystem::Current();
        return events ? events->CurrentSelectedGameObject() : nullptr;
    }
    static Vector2 CentreOf(GameObject* go) { return RectTransform::Of(go)->ScreenRect().Center(); }

    // Moves the selection onto `target` by directions only; false when it cannot get there. The
    // way is planned as a player reading the screen would (where each press leads), then pressed.
    bool NavigateTo(Button* target) {
        if (!target) return false;
        Selectable* at = Selected() ? Selected()->GetComponent<Selectable>() : nullptr;
        if (!at || !SelectableNavigation::IsReachable(*at)) {
            Do(Intent::Down);  // nothing (reachable) selected: navigation starts at the first control
            at = Selected() ? Selected()->GetComponent<Selectable>() : nullptr;
            if (!at) return false;
        }
        static constexpr Intent MOVES[] = {Intent::Left, Intent::Up, Intent::Right, Intent::Down};
        static const Vector2 VECTORS[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        // Breadth first over the presses: for each control reached, the press that reached it.
        std::map<Selectable*, std::pair<Selectable*, Intent>> cameFrom{{at, {nullptr, Intent::Press}}};
        std::deque<Selectable*> open{at};
        while (!open.empty() && !cameFrom.count(target)) {
            Selectable* from = open.front();
            open.pop_front();
            for (int d = 0; d < 4; ++d) {
                Selectable* next = SelectableNavigation::InDirection(*from, VECTORS[d]);
                if (next && cameFrom.emplace(next, std::make_pair(from, MOVES[d])).second) open.push_back(next);
            }
        }
        if (!cameFrom.count(target)) return false;
        std::vector<std::pair<Selectable*, Intent>> path;
        for (Selectable* s = target; s != at; s = cameFrom[s].first) path.emplace_back(s, cameFrom[s].second);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            Do(it->second);
            if (Selected() != it->first->GetGameObject()) return false;
        }
        return true;
    }
    void PressTarget(Button* target, const char* what) {
        ASSERT_TRUE(NavigateTo(target)) << "cannot navigate to " << what << "; at "
                                        << (Selected() ? Selected()->Name() : "nothing");
        Do(Intent::Press);
    }

    Raid* raid() { return BattleManager::ExistingInstance()->CurrentRaid(); }
    Player& player() { return GameManager::Instance()->GetPlayer(); }

    // The whole loop: base, raid tab, raid, a card, result screen, base.
    void PlayTheLoop() {
        ASSERT_TRUE(WaitForBase()) << Errors();
        if (!keyboard_) InputInjector::ConnectGamepad();
        auto* attack = FindObjectOfType<AttackPanelUI>(true);
        ASSERT_NE(attack, nullptr);
        Button* raidButton = attack->RaidButton->Button.Get();
        if (!SelectableNavigation::IsReachable(*raidButton)) {
            // The raid tab's shortcut first.
            Button* tab = nullptr;
            for (PanelShortcutButton* shortcut : FindObjectOfType<PanelGroup>()->Shortcuts()) {
                Panel* panel = shortcut->Instance();
                if (panel && attack->GetTransform()->IsChildOf(panel->GetTransform()))
                    tab = shortcut->GetGameObject()->GetComponentInChildren<Button>();
            }
            ASSERT_NE(tab, nullptr) << "the raid tab has a shortcut button";
            PressTarget(tab, "the raid tab");
            for (int i = 0; i < 120 && !SelectableNavigation::IsReachable(*raidButton); ++i) StepFrames(1);
        }
        ASSERT_TRUE(SelectableNavigation::IsReachable(*raidButton)) << "the raid tab shows its raid button";
        PressTarget(raidButton, "the raid button");
        ASSERT_TRUE(BattleManager::ExistingInstance()->IsRaidRunning()) << Errors();

        // The scripted fight: the defenders fall as they come, and the hero gathers enough
        // experience for one level once the fight is on.
        bool picked = false;
        bool levelled = false;
        for (int i = 0; i < 200 * 60 && !(raid() && raid()->Ended()); ++i) {
            if (raid() && raid()->InFight() && !levelled) {
                EXPECT_EQ(Selected(), nullptr) << "the base's selection is gone: the stick moves the hero alone";
                // The surrender dialog, opened and answered "stay" by navigation alone.
                auto* hud = FindObjectOfType<RaidUIView>();
                ASSERT_NE(hud, nullptr);
                PressTarget(hud->Flee.Get(), "the surrender button");
                Modal* dialog = hud->FleeModal();
                ASSERT_NE(dialog, nullptr) << "the surrender dialog is open";
                PressTarget(dialog->Cancel.Get(), "the dialog's stay button");
                StepFrames(1);
                EXPECT_EQ(hud->FleeModal(), nullptr) << "the dialog closed";
                EXPECT_FALSE(raid()->Ended()) << "and the fight goes on";
                EXPECT_EQ(Selected(), nullptr) << "the closed dialog took its selection with it";
                raid()->DropCollected(1, raid()->NextLevelXp());
                levelled = true;
            }
            UpgradeCardPicker* picker = BattleManager::ExistingInstance()->UpgradeCardPickerInstance();
            if (picker && picker->IsShowing()) {
                // A face button picks a card: B the third (B is also cancel, which the picker
                // does not take); on the keyboard the digit 1.
                if (keyboard_) {
                    InputInjector::KeyDown(Key::Digit1);
                    StepFrames(1);
                    InputInjector::KeyUp(Key::Digit1);
                } else {
                    InputInjector::GamepadButtonDown(GamepadButton::East);
                    StepFrames(1);
                    InputInjector::GamepadButtonUp(GamepadButton::East);
                }
                StepFrames(1);
                EXPECT_FALSE(picker->IsShowing()) << "one press picks the card";
                EXPECT_FALSE(raid()->Ended()) << "and nothing else";
                picked = true;
                continue;
            }
            for (const auto& enemy : BattleManager::ExistingInstance()->RuntimeEnemies()) {
                Enemy* alive = enemy.Get();
                Damagable* health = alive ? alive->GetGameObject()->GetComponentInChildren<Damagable>() : nullptr;
                if (health && !health->IsDead()) health->Hit(1000);
            }
            StepFrames(1);
        }
        ASSERT_TRUE(raid() && raid()->Ended()) << Errors();
        EXPECT_TRUE(picked) << "a card was picked with a face button";
        EXPECT_TRUE(raid()->Victory());
        EndRaidUIView* screen = raid()->EndScreen();
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 120 && !SelectableNavigation::IsReachable(*screen->Button); ++i) StepFrames(1);
        PressTarget(screen->Button.Get(), "the result screen's back button");
        ASSERT_TRUE(WaitForBase()) << Errors();
        EXPECT_TRUE(player().GetDungeon().Active().IsLoaded()) << "back at the base";
        EXPECT_EQ(PlayerPrefs::GetInt("OutcomeStreak", 0), 1) << "the outcome is saved";
        EXPECT_TRUE(Errors().empty()) << Errors();
    }

    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
    bool keyboard_ = false;
};

TEST_F(PadRunTest, TheGamepadAlonePlaysFromTheBaseToARaidAndBack) { PlayTheLoop(); }

TEST_F(PadRunTest, TheKeyboardAlonePlaysFromTheBaseToARaidAndBack) {
    keyboard_ = true;
    PlayTheLoop();
}

}  // namespace
