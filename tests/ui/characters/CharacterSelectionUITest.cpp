/*
 * Tests the hero selection screen, first on its own and then as opened by the game manager. The
 * screen fills its item views from a list of character models in order, locks the models that are
 * not available, and hands a picked model to a callback. In the full path that callback adds the
 * hero to the player and updates the saved record, after which the manager no longer offers the
 * screen. Closing takes a delay, so the tests step time and then look for the screen in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "core/session/GameManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "ui/UiContentFixture.h"
#include "ui/characters/CharacterSelectionUI.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

class CharacterSelectionUITest : public quillon::testing::UiContentFixture {
protected:
    CharacterSelectionUITest() : UiContentFixture("hud") {
        view = Resources::Load<Template>("Views/CharacterSelection");
        knight = Resources::Load<CharacterModel>("Characters/Knight");
        mage = Resources::Load<CharacterModel>("Characters/Mage");
    }
    // Availability is a field of the loaded model, not of the screen, so a change made in one test
    // could carry over to the next. Both flags are put back even when a test stops early at a
    // failed assertion.
    ~CharacterSelectionUITest() override {
        knight->Available = true;
        mage->Available = true;
    }
    // Level and text have to match on the same log entry. The text may be any part of the message.
    bool Logged(LogLevel level, const std::string& text) {
        for (const auto& e : Logs().Entries()) {
            if (e.level == level && e.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    Template* view = nullptr;
    CharacterModel* knight = nullptr;
    CharacterModel* mage = nullptr;
    std::vector<CharacterModel*> picks;
};

TEST_F(CharacterSelectionUITest, EachOfferedHeroIsPickedOnceAndAHeroNotOnOfferIsLocked) {
    ASSERT_NE(view, nullptr);
    // Set before the screen is created, because the item takes its locked look and its disabled
    // button from the model while it is being filled.
    mage->Available = false;
    std::vector<CharacterModel*> avatars{knight, mage};
    CharacterSelectionUI* screen =
        CharacterSelectionUI::Create(*view, avatars, [this](CharacterModel* m) { picks.push_back(m); });
    ASSERT_NE(screen, nullptr) << LogText();
    CharacterSelectItem* first = screen->SelectionItems[0].Get();
    CharacterSelectItem* second = screen->SelectionItems[1].Get();
    EXPECT_EQ(first->_name->Text(), "Knight");
    EXPECT_EQ(second->_name->Text(), "Mage");
    EXPECT_FALSE(first->_locked->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(second->_locked->GetGameObject()->ActiveSelf());
    EXPECT_EQ(second->_characterPortrait->GetColor(), screen->UnavailalbeCharacterTint);
    EXPECT_FALSE(second->_button->IsInteractable());

    first->_button->Press();
    first->_button->Press();  // one pick per item: the button is off after the first
    // Mage's button is locked, so this press must add nothing and `picks` holds the knight alone.
    second->_button->Press();
    EXPECT_EQ(picks, std::vector<CharacterModel*>{knight});
    EXPECT_FALSE(first->_button->IsInteractable());
    // The view has two items and two heroes were given, so the warning about unequal counts must
    // stay away.
    EXPECT_FALSE(Logged(LogLevel::Warning, "not equal"));

    screen->Dispose(0.85f);
    // The delay is 0.85 s: after 0.5 s the screen must still exist, and after 1.0 s in total it
    // must be gone.
    StepSeconds(0.5);
    EXPECT_NE(FindObjectOfType<CharacterSelectionUI>(), nullptr) << "still shown during the delay";
    StepSeconds(0.5);
    EXPECT_EQ(FindObjectOfType<CharacterSelectionUI>(), nullptr);
}

TEST_F(CharacterSelectionUITest, CountsThatDoNotMatchWarnAndNoHeroesPopulateNothing) {
    struct Case {
        std::vector<CharacterModel*> Avatars;
        LogLevel Level;
        const char* Line;
        std::string FirstName;
    };
    // One hero is too few for the two item views and three are too many; both cases warn but still
    // fill the first item from the front of the list. An empty list logs an error instead.
    const std::vector<Case> cases = {
        {{knight}, LogLevel::Warning, "Provided avatars collection is not equal to the amount of character item selection views", "Knight"},
        {{mage, knight, mage}, LogLevel::Warning, "this may cause unwanted behaviour.", "Mage"},
        {{}, LogLevel::Error, "Cannot populate Character Selection View when provided avatrs collection is null.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // Entries from the previous case are dropped, so that the search below cannot succeed on
        // an old message.
        Logs().Clear();
        // No item is pressed in this test, so the pick callback may be null.
        CharacterSelectionUI* screen = CharacterSelectionUI::Create(*view, c.Avatars, nullptr);
        ASSERT_NE(screen, nullptr) << "the screen is made in every case";
        EXPECT_TRUE(Logged(c.Level, c.Line)) << LogText();
        EXPECT_EQ(screen->SelectionItems[0]->_name->Text(), c.FirstName);
        screen->Dispose();
        StepFrames(1);
    }
}

TEST_F(CharacterSelectionUITest, TheSelectionPathGivesThePickedHeroAndWritesTheRecord) {
    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
    GameObject* go = GameObject::Create("GameManager");
    // Held inactive until its settings and the screen template are assigned, because the manager
    // starts working with them once it is switched on.
    go->SetActive(false);
    auto* manager = go->AddComponent<GameManager>();
    manager->Settings = Resources::Load<GameSettings>("Settings");
    manager->_loadPlayerBase = false;
    manager->CharacterSelectionView = view;
    go->SetActive(true);
    StepFrames(2);
    // The player may own heroes already, so the check after the presses is for one more than this
    // number rather than for a fixed size.
    const std::size_t before = manager->GetPlayer().Avatars().size();

    manager->NewUserFlow();
    CharacterSelectionUI* screen = manager->SelectView();
    ASSERT_NE(screen, nullptr) << LogText();
    EXPECT_EQ(screen->SelectionItems[1]->_name->Text(), "Mage") << "the starting characters in order";
    screen->SelectionItems[1]->_button->Press();
    screen->SelectionItems[0]->_button->Press();  // while the screen fades out: no second hero
    ASSERT_EQ(manager->GetPlayer().Avatars().size(), before + 1);
    EXPECT_EQ(manager->GetPlayer().Avatars().back()->Model, mage);
    // Read back from the preferences store instead of from the manager, which proves that the pick
    // was written out and not just kept in memory.
    const auto record = SavingItems::FromJson(PlayerPrefs::GetString(SavingItems::KEY));
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->NewUser);
    // The player has stopped being a new user, so asking for the selection screen again gives
    // null.
    EXPECT_EQ(manager->SelectView(), nullptr);
    StepSeconds(1.0);
    EXPECT_EQ(FindObjectOfType<CharacterSelectionUI>(), nullptr) << "closed after its delay";
    // Destroyed by hand at the end of the body, while the scoped store and clock declared above
    // still exist; locals go away in reverse order after this line.
    Object::DestroyImmediate(go);
}

}  // namespace
