/*
 * Drives the game through its main screens and checks that things are drawn where the player would
 * look for them. Most tests start the game, let some frames pass so that the screen settles, take
 * a picture, and count pixels of an object's own colour inside its widget rectangle or around its
 * projected world position. The live objects supply both the place and, apart from the splash, the
 * expected colour. Two tests send mouse clicks at widget centres instead of pressing buttons
 * directly, and check the player's data afterwards. Each test ends by requiring that Errors() is
 * empty.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "combat/damage/Damagable.h"
#include "frontend/window/GameWindowFixture.h"
#include "core/session/GameManager.h"
#include "platform/content/SceneLoader.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/characters/CharacterSelectionUI.h"
#include "ui/carousel/PanelShortcutButton.h"
#include "ui/hud/UIManager.h"
#include "ui/views/ApproveCancelModal.h"
#include "ui/widgets/ResourceBarView.h"
#include "ui/widgets/PurchasableItemView.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::CountShade;
using quillon::testing::DistinctColours;
using quillon::testing::ScreenBox;

namespace {

// The splash, the base HUD, a placement, the base with a building and the test arena, each
// checked at the places where the player would see them.
class GameScreensTest : public quillon::testing::GameWindowFixture {
protected:
    // Finds an entry by the name it displays, so the argument must match the label exactly.
    // Children without a PurchasableItemView are passed over, and the result is null when no entry
    // matches. Callers open the menu and run some frames first.
    PurchasableItemView* BuildMenuEntry(const std::string& name) const {
        for (const auto& child : UIManager::Instance()->BuildViewContent->Children()) {
            auto* entry = child->GetComponent<PurchasableItemView>();
            if (entry && entry->Name->Text() == name) return entry;
        }
        return nullptr;
    }
    // Returns the first occupier in slot order, or null when all slots are empty. A building that
    // still waits for approval counts too: the placement test finds it here while IsPlacing()
    // holds. The tests that use this place one building, so the first is the one they mean.
    static std::shared_ptr<SlotOccupierInstance> FirstBuilding() {
        for (const auto& slot : GameManager::Instance()->GetPlayer().Slots()) {
            if (slot->Occupier()) return slot->Occupier();
        }
        return nullptr;
    }
};

const Color SPLASH_BACKGROUND = quillon::testing::Hex("#1B2A3AFF");
const Color SPLASH_TITLE = quillon::testing::Hex("#F2C14EFF");

TEST_F(GameScreensTest, TheSplashOfAReturningPlayerCoversTheScreenWithTheTitle) {
    ASSERT_TRUE(StartGame()) << Errors();  // the first start writes the record
    // Starting the world a second time makes the game find the record just written and treat the
    // player as a returning one. The scene is loaded by hand here so that the test can stop after
    // ten frames, with the splash still up.
    StopWorld();
    StartWorld();
    SceneLoader::RegisterBuildScenes();
    SceneManager::LoadScene("Main");
    Frames(10);  // the returning player waits behind the splash for 3 s
    // Checked before the picture is taken: once the startup has finished, the splash could no
    // longer be expected on the screen.
    ASSERT_FALSE(GameManager::Instance()->StartupFinished());
    SDL_Surface* shot = Shot("splash");
    ASSERT_NE(shot, nullptr);
    const ScreenBox whole{0, 0, WIDTH, HEIGHT};
    // Nine tenths rather than the whole screen, because the title hides part of the background.
    EXPECT_GT(CountShade(shot, whole, SPLASH_BACKGROUND), WIDTH * HEIGHT * 9 / 10) << "the splash covers the screen";
    const ScreenBox title = Around({WIDTH / 2.0f, HEIGHT / 2.0f}, 150.0f);
    EXPECT_GT(CountShade(shot, title, SPLASH_TITLE), 300) << "the title is drawn in the middle";
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

// The authored colour of a world object (which the flat shading lights somewhere between dark and full).
Color MaterialColour(Renderer* renderer) {
    // A missing renderer or material is reported as a failure and white is returned, so the caller
    // carries on without touching a null pointer. It has to be an EXPECT, because the ASSERT
    // macros return without a value and cannot be used in a function that returns one.
    const std::shared_ptr<Material> material = renderer ? renderer->GetSharedMaterial() : nullptr;
    EXPECT_NE(material, nullptr) << "the object has a material of its own colour";
    return material ? material->GetColor() : Color::WHITE;
}
// Takes the renderer from the object or from below it; when there is none, the overload above
// receives null and reports it. The object itself must not be null, so callers check it first.
Color MaterialColour(GameObject* go) { return MaterialColour(go->GetComponentInChildren<Renderer>()); }

TEST_F(GameScreensTest, TheBaseHudShowsTheGroundTheBarsTheButtonsAndTheCarouselTabs) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);  // the carousel settles on the base page
    SDL_Surface* shot = Shot("base-hud");
    ASSERT_NE(shot, nullptr);
    EXPECT_GE(DistinctColours(shot), 16) << "the picture is not one colour";

    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_GT(CountShade(shot, Around(OnScreen({-6.0f, 0.0f, 3.0f}), 10.0f), MaterialColour(ground), 0.45f), 100)
        << "the grass shows between the slots";
    GameObject* paths = GameObject::Find("Paths");
    ASSERT_NE(paths, nullptr);
    EXPECT_GT(CountShade(shot, Around(OnScreen({0.0f, 0.0f, 3.0f}), 10.0f), MaterialColour(paths), 0.45f), 100)
        << "the path runs through the middle";
    for (const auto& slot : GameManager::Instance()->GetPlayer().Slots()) {
        // The slot's world position is projected to the screen, and a margin around it has to be
        // in view as well, so a slot whose centre just touches the border fails.
        const Vector2 p = OnScreen(slot->View()->GetTransform()->Position());
        EXPECT_TRUE(OnTheScreen(Around(p, 20.0f))) << "every slot is in view";
    }

    // The test button is shown disabled while there is no barracks to test.
    for (const char* path : {"HUD/MainUI/BuildBTN", "HUD/MainUI/TestDefences", "HUD/MainUI/SettingsBTN"}) {
        SCOPED_TRACE(path);
        GameObject* button = GameObject::Find(path);
        ASSERT_NE(button, nullptr);
        const ScreenBox box = RectOf(button);
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
        const float area = (box.Right - box.Left) * (box.Top - box.Bottom);
        // The colour as drawn at this moment, not a fixed one, so a button in its disabled look is
        // compared with that look.
        const Color shown = button->GetComponent<Image>()->DrawColor();
        if (shown.a < 0.99f) continue;  // a see-through disabled look blends with what lies behind
        // Half the area is enough, which leaves room for a label or icon on top: a button of 100 x
        // 40 needs more than 2000 matching pixels. Alpha is set to 1 because the value let through
        // above may lie slightly below it.
        EXPECT_GT(CountShade(shot, box, Color(shown.r, shown.g, shown.b, 1.0f), 0.8f), area * 0.5f)
            << "the button is drawn where it is";
    }

    UIManager* ui = UIManager::Instance();
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_EQ(ui->ResourceBars().size(), 3u);
    for (const Ref<ResourceBarView>& bar : ui->ResourceBars()) {
        ASSERT_NE(bar.Get(), nullptr);
        const ScreenBox box = RectOf(bar->GetGameObject());
        EXPECT_TRUE(OnTheScreen(box)) << "a resource bar at " << box.Left << ".." << box.Right;
        GameObject* icon = bar->Icon->GetGameObject();
        EXPECT_GT(CountShade(shot, RectOf(icon), ImageColour(icon)), 100) << "its icon shows";
    }

    auto* group = FindObjectOfType<PanelGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Shortcuts().size(), 3u);
    for (PanelShortcutButton* tab : group->Shortcuts()) {
        const ScreenBox box = RectOf(tab->GetGameObject());
        EXPECT_TRUE(OnTheScreen(box)) << "a tab at " << box.Left << ".." << box.Right;
        // The visible face is a child of the tab, so the tab's own rectangle serves for the
        // position check and the child's for the colour check.
        GameObject* face = tab->GetGameObject()->GetTransform()->Find("Button")->GetGameObject();
        EXPECT_GT(CountShade(shot, RectOf(face), ImageColour(face)), 500) << "the tab's face shows";
    }
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, TheBuildMenuListsItsBuildingsWithTheirPricesOnTheScreen) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    // Calls the button's action directly, without a pointer. The test with mouse clicks covers the
    // way from the window to the button.
    GameObject::Find("HUD/MainUI/BuildBTN")->GetComponent<Button>()->Press();
    Frames(30);
    SDL_Surface* shot = Shot("build-menu");
    ASSERT_NE(shot, nullptr);
    GameObject* menu = GameObject::Find("HUD/MainUI/BuildMenu");
    ASSERT_TRUE(menu->ActiveInHierarchy());
    EXPECT_TRUE(OnTheScreen(RectOf(menu)));
    // Counts only children that really are entries. Without the count, an empty menu would get
    // through the loop with nothing checked.
    int entries = 0;
    for (const auto& child : UIManager::Instance()->BuildViewContent->Children()) {
        auto* entry = child->GetComponent<PurchasableItemView>();
        if (!entry) continue;
        ++entries;
        SCOPED_TRACE(entry->Name->Text());
        const ScreenBox box = RectOf(entry->GetGameObject());
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
        EXPECT_FALSE(entry->Cost->Text().empty()) << "the price is shown";
        // The price label has its own rectangle and could stick out beyond the entry's, so it is
        // checked separately.
        EXPECT_TRUE(OnTheScreen(RectOf(entry->Cost->GetGameObject())));
    }
    EXPECT_GE(entries, 3);
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, APlacementShowsTheBuildingWithItsArrowsAndItsApproveAndCancelButtons) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    GameManager* manager = GameManager::Instance();
    GameObject::Find("HUD/MainUI/BuildBTN")->GetComponent<Button>()->Press();
    // Two frames are enough here because only the entry object is needed; the longer wait comes
    // before the picture.
    Frames(2);
    PurchasableItemView* tower = BuildMenuEntry("Watchtower");
    ASSERT_NE(tower, nullptr);
    tower->Purchase->Press();
    Frames(30);
    // Makes sure that the purchase led to a placement, since the modal and the building examined
    // below belong to that state.
    ASSERT_TRUE(manager->IsPlacing());
    SDL_Surface* shot = Shot("placement");
    ASSERT_NE(shot, nullptr);

    ApproveCancelModal* pair = UIManager::Instance()->ApproveCancel();
    ASSERT_NE(pair, nullptr);
    for (Button* button : {pair->Approve.Get(), pair->Cancel.Get()}) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->GetGameObject()->Name());
        const ScreenBox box = RectOf(button->GetGameObject());
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
        const float area = (box.Right - box.Left) * (box.Top - box.Bottom);
        // The threshold follows the button's size and leaves room for a symbol on it: 80 x 80
        // pixels give an area of 6400, so more than 2560 must match.
        EXPECT_GT(CountShade(shot, box, ImageColour(button->GetGameObject())), area * 0.4f) << "drawn where it is";
    }
    std::shared_ptr<SlotOccupierInstance> building = FirstBuilding();
    ASSERT_TRUE(building);
    SlotOccupierView* view = building->View();
    ASSERT_NE(view, nullptr);
    // Aims one unit above the view's origin, so that the counted box lies on the body of the
    // building and not on the slot under its foot.
    const Vector2 at = OnScreen(view->GetTransform()->Position() + Vector3(0.0f, 1.0f, 0.0f));
    GameObject* body = view->GetGameObject();
    Renderer* renderer = body->GetComponentInChildren<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(CountShade(shot, Around(at, 30.0f), MaterialColour(renderer), 0.4f), 50)
        << "the building stands in its slot";
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, APlacedBuildingStandsOnTheBaseBlock) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    GameObject::Find("HUD/MainUI/BuildBTN")->GetComponent<Button>()->Press();
    Frames(2);
    PurchasableItemView* tower = BuildMenuEntry("Watchtower");
    ASSERT_NE(tower, nullptr);
    tower->Purchase->Press();
    Frames(2);
    // The approval ends the placement, and the building stays in its slot. The frames after it let
    // the game act on that before the construction is touched.
    UIManager::Instance()->ApproveCancel()->Approve->Press();
    Frames(2);
    std::shared_ptr<SlotOccupierInstance> building = FirstBuilding();
    ASSERT_TRUE(building);
    // Jumps over the construction time, so the picture shows the finished building without
    // simulating the wait.
    building->ForceFinishConstruction();
    Frames(30);
    SDL_Surface* shot = Shot("base-with-building");
    ASSERT_NE(shot, nullptr);
    SlotOccupierView* view = building->View();
    ASSERT_NE(view, nullptr);
    Renderer* renderer = view->GetGameObject()->GetComponentInChildren<Renderer>();
    ASSERT_NE(renderer, nullptr);
    const Vector2 at = OnScreen(view->GetTransform()->Position() + Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_GT(CountShade(shot, Around(at, 30.0f), MaterialColour(renderer), 0.4f), 50)
        << "the building stands in its slot";
    // The other slots keep their own look beside it.
    int slotsSeen = 0;
    // Occupied slots are left out, as are slots without a view or without a renderer on the view's
    // own object. A slot counts as seen with more than 20 pixels of its plate's colour. The total
    // is compared with a minimum, not with the number of slots, because the building or the HUD
    // may hide some plates.
    for (const auto& slot : GameManager::Instance()->GetPlayer().Slots()) {
        if (slot->Occupier() || !slot->View()) continue;
        Renderer* plate = slot->View()->GetGameObject()->GetComponent<Renderer>();
        if (!plate) continue;
        const Vector2 p = OnScreen(slot->View()->GetTransform()->Position());
        if (CountShade(shot, Around(p, 12.0f), MaterialColour(plate), 0.4f) > 20) ++slotsSeen;
    }
    EXPECT_GE(slotsSeen, 4) << "the empty slots show around the building";
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, TheTestArenaShowsTheHeroTheDummiesAndTheHudGlobes) {
    // The arena is loaded straight from its scene, without StartGame(). A negative index means
    // that the registration failed, and it must not reach LoadScene.
    const int index = SceneLoader::RegisterScene("TestArena");
    ASSERT_GE(index, 0);
    SceneManager::LoadScene(index);
    Frames(30);
    SDL_Surface* shot = Shot("arena");
    ASSERT_NE(shot, nullptr);
    EXPECT_GE(DistinctColours(shot), 16);

    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    Renderer* heroBody = hero->GetComponentInChildren<Renderer>();
    ASSERT_NE(heroBody, nullptr);
    // Uses the position of the body's renderer, not of the hero's root object, so the box is
    // centred on the part that is drawn.
    EXPECT_GT(CountShade(shot, Around(OnScreen(heroBody->GetTransform()->Position()), 20.0f),
                         MaterialColour(heroBody), 0.4f),
              40)
        << "the hero is seen";
    for (const char* name : {"DummyA", "DummyB", "DummyC"}) {
        SCOPED_TRACE(name);
        GameObject* dummy = GameObject::Find(name);
        ASSERT_NE(dummy, nullptr);
        Renderer* body = dummy->GetComponentInChildren<Renderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(CountShade(shot, Around(OnScreen(body->GetTransform()->Position()), 20.0f),
                             MaterialColour(body), 0.4f),
                  40);
    }
    for (const char* path : {"HUD/HealthGlobe", "HUD/ManaGlobe", "HUD/SlashButton", "HUD/CastButton"}) {
        SCOPED_TRACE(path);
        GameObject* widget = GameObject::Find(path);
        ASSERT_NE(widget, nullptr);
        // Only the position of these widgets is checked here, not their colour.
        const ScreenBox box = RectOf(widget);
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
    }
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, MouseClicksBuyAndPlaceABuildingAndTheSaveRecordHoldsIt) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    GameManager* manager = GameManager::Instance();
    // Read before the first click, so that the price can be checked as a difference whatever
    // amount the player starts with.
    const float goldBefore = manager->GetPlayer().Economy().ResourcesTuple()[0].Amount;

    Click(Centre(RectOf(GameObject::Find("HUD/MainUI/BuildBTN"))));
    Frames(20);
    PurchasableItemView* tower = BuildMenuEntry("Watchtower");
    ASSERT_NE(tower, nullptr) << "the click opened the build menu";
    // The target is the purchase button inside the entry, at the centre of its rectangle; its
    // position is asked for after the menu has had 20 frames to open.
    Click(Centre(RectOf(tower->Purchase->GetGameObject())));
    Frames(10);
    ASSERT_TRUE(manager->IsPlacing()) << "the click on the price started the placement";
    EXPECT_FALSE(UIManager::Instance()->BuildMenu->GetGameObject()->ActiveSelf()) << "and closed the menu";
    ApproveCancelModal* pair = UIManager::Instance()->ApproveCancel();
    ASSERT_NE(pair, nullptr);

    Click(Centre(RectOf(pair->Approve->GetGameObject())));
    Frames(5);
    EXPECT_FALSE(manager->IsPlacing());
    // The comparison is exact, so both a second charge and any income during these frames would
    // fail it: starting from 500 the result must be 400, while paying at the purchase and again at
    // the approval would leave 300.
    EXPECT_EQ(manager->GetPlayer().Economy().ResourcesTuple()[0].Amount, goldBefore - 100.0f) << "paid once";
    std::shared_ptr<SlotOccupierInstance> built = FirstBuilding();
    ASSERT_TRUE(built);
    // Nothing forces the construction to finish in this test, so a few frames after the approval
    // it must still be going on.
    EXPECT_EQ(built->Status(), SlotOccupierStatus::UnderConstrcution);

    // The record is read back from PlayerPrefs after the pause and parsed again, so the checks
    // below concern the stored text and not the player object in memory.
    manager->OnApplicationPause(true);
    const auto record = SavingItems::FromJson(PlayerPrefs::GetString(SavingItems::KEY));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->OccuipersStatus.size(), 1u);
    EXPECT_EQ(std::get<0>(record->OccuipersStatus[0]), "Watchtower");
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, TheCharacterSelectionShowsEachStartingHeroAndAClickPicksOne) {
    ASSERT_TRUE(StartGame()) << Errors();
    GameManager* manager = GameManager::Instance();
    // The player may already own heroes after StartGame(), so the test later expects one more than
    // this number instead of a fixed total.
    const std::size_t avatars = manager->GetPlayer().Avatars().size();
    // Starts the new player's flow on top of a game that is already running. That is why the
    // resource bars are counted below: filling the HUD again must not leave six of them.
    manager->NewUserFlow();
    Frames(5);
    CharacterSelectionUI* screen = manager->SelectView();
    ASSERT_NE(screen, nullptr) << Errors();
    SDL_Surface* shot = Shot("character-selection");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(UIManager::Instance()->ResourceBars().size(), 3u) << "one bar per resource, not a second row";
    // Also guards the access to SelectionItems[1] further down.
    ASSERT_EQ(screen->SelectionItems.size(), 3u);
    for (const Ref<CharacterSelectItem>& item : screen->SelectionItems) {
        ASSERT_NE(item.Get(), nullptr);
        SCOPED_TRACE(item->_name->Text());
        EXPECT_FALSE(item->_name->Text().empty());
        const ScreenBox box = RectOf(item->GetGameObject());
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
        GameObject* portrait = item->_characterPortrait->GetGameObject();
        EXPECT_GT(CountShade(shot, RectOf(portrait), ImageColour(portrait)), 1000) << "the portrait shows";
    }
    SDL_FreeSurface(shot);

    // The second hero, not the first, so a screen that ignored which card was clicked and took the
    // first would fail the name comparison.
    CharacterSelectItem* second = screen->SelectionItems[1].Get();
    Click(Centre(RectOf(second->GetGameObject())));
    ASSERT_EQ(manager->GetPlayer().Avatars().size(), avatars + 1) << "the click picked a hero";
    // The new hero is expected at the end of the list. The card's label is read before the next
    // frames run, because the screen closes after its delay and its items go with it.
    EXPECT_EQ(manager->GetPlayer().Avatars().back()->Model->Name, second->_name->Text());
    Frames(60);
    EXPECT_EQ(FindObjectOfType<CharacterSelectionUI>(), nullptr) << "the screen closes after its delay";
    EXPECT_TRUE(Errors().empty()) << Errors();
}

}  // namespace
