#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "combat/damage/Damagable.h"
#include "core/GameTypes.h"
#include "core/session/GameManager.h"
#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#include "frontend/ScreenPixels.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/characters/CharacterSelectionUI.h"
#include "ui/carousel/PanelShortcutButton.h"
#include "ui/hud/UIManager.h"
#include "ui/views/ApproveCancelModal.h"
#include "ui/widgets/ResourceBarView.h"
#include "ui/widgets/PurchasableItemView.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::frontend::DesktopRunner;
using quillon::frontend::DesktopWindow;
using quillon::frontend::WindowSettings;
using quillon::testing::CountShade;
using quillon::testing::DistinctColours;
using quillon::testing::ScreenBox;

namespace {

namespace fs = std::filesystem;

// The shipped game in a real window on the virtual display, driven in process: the splash, the
// base HUD, a placement, the base with a building and the test arena, each checked at the places
// where the player would see them. With QUILLON_SCREENS_DIR set the pictures are kept there.
class GameScreensTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = WindowSettings::DEFAULT_WIDTH;
    static constexpr int HEIGHT = WindowSettings::DEFAULT_HEIGHT;

    void SetUp() override {
        std::string why;
        window_ = DesktopWindow::Open(WindowSettings{}, why);
        if (!window_) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << why;
        const char* keep = std::getenv("QUILLON_SCREENS_DIR");
        keep_ = keep && *keep;
        dir_ = keep_ ? fs::path(keep)
                     : fs::temp_directory_path() / ("quillon-screens-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        StartWorld();
    }
    void TearDown() override {
        StopWorld();
        window_.reset();
        if (!keep_ && !dir_.empty()) fs::remove_all(dir_);
    }

    void StartWorld() {
        world_ = std::make_unique<quillon::testing::EngineWorld>();
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        runner_ = std::make_unique<DesktopRunner>(*window_, world_->Engine());
    }
    void StopWorld() {
        runner_.reset();
        world_.reset();
        Resources::UnloadAll();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runner_->Frame(1.0 / 60.0);
            runner_->Present();
        }
    }
    // The main scene from the build list, stepped until the base HUD shows (at most 5 s).
    bool StartGame() {
        SceneLoader::RegisterBuildScenes();
        SceneManager::LoadScene("Main");
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            UIManager* ui = UIManager::Instance();
            if (ui && ui->MainUI.Get() && ui->MainUI->ActiveSelf()) return true;
        }
        return false;
    }
    // One more frame, drawn and written to `<name>.png`, then read back.
    SDL_Surface* Shot(const std::string& name) {
        runner_->Frame(1.0 / 60.0);
        const fs::path file = dir_ / (name + ".png");
        std::string why;
        EXPECT_TRUE(DesktopWindow::SavePng(window_->Renderer(), file.string(), why)) << why;
        runner_->Present();
        SDL_Surface* shot = IMG_Load(file.c_str());
        EXPECT_NE(shot, nullptr) << IMG_GetError();
        if (shot) {
            EXPECT_EQ(shot->w, WIDTH);
            EXPECT_EQ(shot->h, HEIGHT);
        }
        return shot;
    }

    // Where a world point shows, in engine screen pixels.
    static Vector2 OnScreen(Vector3 world) {
        const Vector3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static ScreenBox Around(Vector2 centre, float half) {
        return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    }
    static ScreenBox RectOf(GameObject* go) {
        const Rect r = go->GetComponent<RectTransform>()->ScreenRect();
        return {r.X, r.Y, r.X + r.Width, r.Y + r.Height};
    }
    static Color ImageColour(GameObject* go) { return go->GetComponent<Image>()->GetColor(); }
    static bool OnTheScreen(const ScreenBox& box) {
        return box.Left >= 0.0f && box.Bottom >= 0.0f && box.Right <= WIDTH && box.Top <= HEIGHT;
    }

    // A left click at an engine screen point, through the window's own event queue.
    void Click(Vector2 at) {
        Push(SDL_MOUSEMOTION, at);
        Push(SDL_MOUSEBUTTONDOWN, at);
        Frames(1);
        Push(SDL_MOUSEBUTTONUP, at);
        Frames(2);
    }
    void Push(Uint32 type, Vector2 at) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        const int x = static_cast<int>(at.x);
        const int y = HEIGHT - 1 - static_cast<int>(at.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_->Window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window_->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::string Errors() const {
        std::string text;
        for (const auto& e : world_->Logs().Entries()) {
            if (e.level >= LogLevel::Error) text += e.message + "\n";
        }
        return text;
    }

    PurchasableItemView* BuildMenuEntry(const std::string& name) const {
        for (const auto& child : UIManager::Instance()->BuildViewContent->Children()) {
            auto* entry = child->GetComponent<PurchasableItemView>();
            if (entry && entry->Name->Text() == name) return entry;
        }
        return nullptr;
    }
    static std::shared_ptr<SlotOccupierInstance> FirstBuilding() {
        for (const auto& slot : GameManager::Instance()->GetPlayer().Slots()) {
            if (slot->Occupier()) return slot->Occupier();
        }
        return nullptr;
    }

    ScopedPreferencesStore prefs_;
    ScopedManualClock clock_{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<quillon::testing::EngineWorld> world_;
    std::unique_ptr<DesktopRunner> runner_;
    fs::path dir_;
    bool keep_ = false;
};

const Color SPLASH_BACKGROUND = quillon::testing::Hex("#1B2A3AFF");
const Color SPLASH_TITLE = quillon::testing::Hex("#F2C14EFF");

TEST_F(GameScreensTest, TheSplashOfAReturningPlayerCoversTheScreenWithTheTitle) {
    ASSERT_TRUE(StartGame()) << Errors();  // the first start writes the record
    StopWorld();
    StartWorld();
    SceneLoader::RegisterBuildScenes();
    SceneManager::LoadScene("Main");
    Frames(10);  // the returning player waits behind the splash for 3 s
    ASSERT_FALSE(GameManager::Instance()->StartupFinished());
    SDL_Surface* shot = Shot("splash");
    ASSERT_NE(shot, nullptr);
    const ScreenBox whole{0, 0, WIDTH, HEIGHT};
    EXPECT_GT(CountShade(shot, whole, SPLASH_BACKGROUND), WIDTH * HEIGHT * 9 / 10) << "the splash covers the screen";
    const ScreenBox title = Around({WIDTH / 2.0f, HEIGHT / 2.0f}, 150.0f);
    EXPECT_GT(CountShade(shot, title, SPLASH_TITLE), 300) << "the title is drawn in the middle";
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

// The authored colour of a world object (which the flat shading lights somewhere between dark and full).
Color MaterialColour(Renderer* renderer) {
    const std::shared_ptr<Material> material = renderer ? renderer->GetSharedMaterial() : nullptr;
    EXPECT_NE(material, nullptr) << "the object has a material of its own colour";
    return material ? material->GetColor() : Color::WHITE;
}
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
        const Color shown = button->GetComponent<Image>()->DrawColor();
        if (shown.a < 0.99f) continue;  // a see-through disabled look blends with what lies behind
        EXPECT_GT(CountShade(shot, box, Color(shown.r, shown.g, shown.b, 1.0f), 0.8f), area * 0.5f)
            << "the button is drawn where it is";
    }

    UIManager* ui = UIManager::Instance();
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
        GameObject* face = tab->GetGameObject()->GetTransform()->Find("Button")->GetGameObject();
        EXPECT_GT(CountShade(shot, RectOf(face), ImageColour(face)), 500) << "the tab's face shows";
    }
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(GameScreensTest, TheBuildMenuListsItsBuildingsWithTheirPricesOnTheScreen) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    GameObject::Find("HUD/MainUI/BuildBTN")->GetComponent<Button>()->Press();
    Frames(30);
    SDL_Surface* shot = Shot("build-menu");
    ASSERT_NE(shot, nullptr);
    GameObject* menu = GameObject::Find("HUD/MainUI/BuildMenu");
    ASSERT_TRUE(menu->ActiveInHierarchy());
    EXPECT_TRUE(OnTheScreen(RectOf(menu)));
    int entries = 0;
    for (const auto& child : UIManager::Instance()->BuildViewContent->Children()) {
        auto* entry = child->GetComponent<PurchasableItemView>();
        if (!entry) continue;
        ++entries;
        SCOPED_TRACE(entry->Name->Text());
        const ScreenBox box = RectOf(entry->GetGameObject());
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
        EXPECT_FALSE(entry->Cost->Text().empty()) << "the price is shown";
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
    Frames(2);
    PurchasableItemView* tower = BuildMenuEntry("Watchtower");
    ASSERT_NE(tower, nullptr);
    tower->Purchase->Press();
    Frames(30);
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
        EXPECT_GT(CountShade(shot, box, ImageColour(button->GetGameObject())), area * 0.4f) << "drawn where it is";
    }
    std::shared_ptr<SlotOccupierInstance> building = FirstBuilding();
    ASSERT_TRUE(building);
    SlotOccupierView* view = building->View();
    ASSERT_NE(view, nullptr);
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
    UIManager::Instance()->ApproveCancel()->Approve->Press();
    Frames(2);
    std::shared_ptr<SlotOccupierInstance> building = FirstBuilding();
    ASSERT_TRUE(building);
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
        const ScreenBox box = RectOf(widget);
        EXPECT_TRUE(OnTheScreen(box)) << box.Left << "," << box.Bottom << " .. " << box.Right << "," << box.Top;
    }
    SDL_FreeSurface(shot);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

Vector2 Centre(const ScreenBox& box) { return {(box.Left + box.Right) / 2.0f, (box.Bottom + box.Top) / 2.0f}; }

TEST_F(GameScreensTest, MouseClicksBuyAndPlaceABuildingAndTheSaveRecordHoldsIt) {
    ASSERT_TRUE(StartGame()) << Errors();
    Frames(40);
    GameManager* manager = GameManager::Instance();
    const float goldBefore = manager->GetPlayer().Economy().ResourcesTuple()[0].Amount;

    Click(Centre(RectOf(GameObject::Find("HUD/MainUI/BuildBTN"))));
    Frames(20);
    PurchasableItemView* tower = BuildMenuEntry("Watchtower");
    ASSERT_NE(tower, nullptr) << "the click opened the build menu";
    Click(Centre(RectOf(tower->Purchase->GetGameObject())));
    Frames(10);
    ASSERT_TRUE(manager->IsPlacing()) << "the click on the price started the placement";
    EXPECT_FALSE(UIManager::Instance()->BuildMenu->GetGameObject()->ActiveSelf()) << "and closed the menu";
    ApproveCancelModal* pair = UIManager::Instance()->ApproveCancel();
    ASSERT_NE(pair, nullptr);

    Click(Centre(RectOf(pair->Approve->GetGameObject())));
    Frames(5);
    EXPECT_FALSE(manager->IsPlacing());
    EXPECT_EQ(manager->GetPlayer().Economy().ResourcesTuple()[0].Amount, goldBefore - 100.0f) << "paid once";
    std::shared_ptr<SlotOccupierInstance> built = FirstBuilding();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->Status(), SlotOccupierStatus::UnderConstrcution);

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
    const std::size_t avatars = manager->GetPlayer().Avatars().size();
    manager->NewUserFlow();
    Frames(5);
    CharacterSelectionUI* screen = manager->SelectView();
    ASSERT_NE(screen, nullptr) << Errors();
    SDL_Surface* shot = Shot("character-selection");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(UIManager::Instance()->ResourceBars().size(), 3u) << "one bar per resource, not a second row";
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

    CharacterSelectItem* second = screen->SelectionItems[1].Get();
    Click(Centre(RectOf(second->GetGameObject())));
    ASSERT_EQ(manager->GetPlayer().Avatars().size(), avatars + 1) << "the click picked a hero";
    EXPECT_EQ(manager->GetPlayer().Avatars().back()->Model->Name, second->_name->Text());
    Frames(60);
    EXPECT_EQ(FindObjectOfType<CharacterSelectionUI>(), nullptr) << "the screen closes after its delay";
    EXPECT_TRUE(Errors().empty()) << Errors();
}

}  // namespace
