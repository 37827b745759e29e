/*
 * Exercises the main HUD controller together with a live game manager: resource bars, the build
 * menu, the options of a selected building, its information panel and the stream of selection
 * interruptions. The fixture assembles the HUD by hand and switches it on before the manager
 * starts, because the manager's start-up fills the HUD. Tests then place buildings through the
 * model, ask the HUD to show them, and press its buttons to see the effect on the economy and the
 * buildings. Time comes from two places: the manual clock drives construction, while stepped
 * frames and seconds drive the interface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/slots/Slot.h"
#include "core/session/GameManager.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/RectTransform.h"
#include "ui/UiContentFixture.h"
#include "ui/hud/ButtonInterruptionSource.h"
#include "ui/hud/UIManager.h"
#include "ui/widgets/PurchasableItemView.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

class UIManagerTest : public quillon::testing::UiContentFixture {
protected:
    UIManagerTest() : UiContentFixture("hud") {
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* hud = CreateUiObject("HUD");
        // The HUD stays inactive until its references are set, so it does not wake with empty
        // fields.
        hud->SetActive(false);
        ui = hud->AddComponent<UIManager>();
        ui->MainUI = CreateUiObject("MainUI", hud);
        ui->EconomyView = CreateUiObject("Economy", ui->MainUI.Get());
        ui->BuildViewContent = CreateUiObject("BuildContent", ui->MainUI.Get());
        GameObject* menu = CreateUiObject("BuildMenu", ui->MainUI.Get());
        ui->BuildMenu = menu->AddComponent<PanelView>();
        // Made before the three buttons, because MakeSimpleButton parents them to this object.
        options = CreateUiObject("Options", ui->MainUI.Get());
        ui->ContextualBuildingOptions = options;
        ui->ResourceBarPrefab = Resources::Load<Template>("Views/ResourceBar");
        ui->PurchasablePrefab = Resources::Load<Template>("Views/PurchasableItem");
        ui->MinerInformationPanel = Resources::Load<Template>("Views/InfoPanel");
        finish = MakeSimpleButton("FinishNowBTN");
        ui->FinishConstructionButton = finish;
        ui->UpgradeButton = MakeSimpleButton("UpgradeBTN");
        ui->InfoButton = MakeSimpleButton("InfoBTN");
        hud->SetActive(true);

        // The manager comes after the HUD on purpose: its new-user path creates the resource bars
        // during the frames stepped below, and needs the HUD to be there.
        GameObject* go = GameObject::Create("GameManager");
        go->SetActive(false);
        manager = go->AddComponent<GameManager>();
        manager->Settings = Resources::Load<GameSettings>("Settings");
        manager->_loadPlayerBase = false;
        go->SetActive(true);
        StepFrames(2);
    }
    // Runs while the store and clock members are still alive, so the manager can shut down with
    // them in place. The upgrades are shared assets and are reset for the next test.
    ~UIManagerTest() override {
        Object::DestroyImmediate(manager->GetGameObject());
        for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("")) upgrade->Reset();
    }

    SimpleButton* MakeSimpleButton(const std::string& name) {
        GameObject* go = CreateUiObject(name, options);
        auto* button = go->AddComponent<SimpleButton>();
        button->Button = go->AddComponent<Button>();
        button->Text = CreateUiObject("Text", go)->AddComponent<TextLabel>();
        button->Value = CreateUiObject("Value", go)->AddComponent<TextLabel>();
        return button;
    }
    // Places a building on the first free slot and starts its construction without finishing it;
    // callers that need a finished one force it. EXPECT is used because ASSERT cannot appear in a
    // function that returns a value, so an empty slot list is tested again and gives null.
    std::shared_ptr<SlotOccupierInstance> Build(const std::string& model) {
        EXPECT_FALSE(manager->GetPlayer().AvailableSlots().empty());
        if (manager->GetPlayer().AvailableSlots().empty()) return nullptr;
        Slot* slot = manager->GetPlayer().AvailableSlots().front();
        auto instance = Resources::Load<SlotOccupierModel>("Buildings/" + model)->CreateInstance(slot);
        instance->Construct();
        return instance;
    }
    // Relies on gold being the first resource, the same order by which the first resource bar is
    // taken for gold.
    float Gold() { return manager->GetPlayer().Economy().ResourcesTuple()[0].Amount; }

    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
    EventSystem* events = nullptr;
    UIManager* ui = nullptr;
    GameObject* options = nullptr;
    SimpleButton* finish = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(UIManagerTest, ResourceBarsShowTheAmountAndARefillTimer) {
    ResourceModel* gold = Resources::Load<ResourceModel>("Resources/Gold");
    ASSERT_EQ(ui->ResourceBars().size(), 3u) << "the new-user path made one per starting resource";
    ResourceBarView* bar = ui->ResourceBars()[0].Get();
    StepFrames(1);
    EXPECT_EQ(bar->Value->Text(), "500");
    struct Case {
        float Time;
        bool Shown;
        const char* Text;
    };
    // 3725 s is 1 h, 2 min and 5 s. 90061 s is a day plus 3661 s, and the text drops the whole
    // day, leaving "01:01:01". Zero and negative times hide the timer.
    for (const Case& c : {Case{3725, true, "01:02:05"}, Case{0, false, ""}, Case{-4, false, ""}, Case{90061, true, "01:01:01"}}) {
        ui->UpdateResourceBarTimer(gold, c.Time);
        EXPECT_EQ(bar->Timer->GetGameObject()->ActiveSelf(), c.Shown) << c.Time;
        // The text is compared just for a visible timer; a hidden one may hold anything.
        if (c.Shown) {
            EXPECT_EQ(bar->Timer->Text(), c.Text) << c.Time;
        }
    }
    ui->UpdateResourceBarTimer(nullptr, 10);  // no bar: nothing happens
}

TEST_F(UIManagerTest, BuildMenuListsWhatMayBeBoughtAndLocksWhatCannotBePlaced) {
    auto tower = Build("Tower");  // purchasable once, now placed
    ui->PopulateBuildView();
    StepFrames(1);
    std::vector<PurchasableItemView*> entries;
    // The container may hold children that are not entries, so they are filtered by component.
    // Their order is kept, and the index-based checks below depend on it.
    for (const auto& child : ui->BuildViewContent->Children()) {
        if (auto* entry = child->GetComponent<PurchasableItemView>()) entries.push_back(entry);
    }
    std::vector<std::string> names;
    for (auto* entry : entries) names.push_back(entry->Name->Text());
    EXPECT_EQ(names, (std::vector<std::string>{"Deep Mine", "Gold Mine", "Palace"})) << "the placed Tower is gone";
    // Deep Mine needs 50 MMR: listed, locked, its requirement shown.
    EXPECT_TRUE(entries[0]->Locked->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(entries[0]->mmrNeeded->ActiveSelf());
    EXPECT_EQ(entries[0]->mmrValue->Text(), "50");
    EXPECT_FALSE(entries[0]->Purchase->Interactable());
    // Gold Mine: affordable and placeable.
    EXPECT_TRUE(entries[1]->Purchase->Interactable());
    EXPECT_FALSE(entries[1]->Locked->GetGameObject()->ActiveSelf());
    EXPECT_EQ(entries[1]->Cost->Text(), "100");
    // Palace: too dear, listed, not clickable, not locked.
    EXPECT_FALSE(entries[2]->Purchase->Interactable());
    EXPECT_FALSE(entries[2]->Locked->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(entries[2]->mmrNeeded->ActiveSelf());

    // Opened first so that the closed state checked after the press is a real change.
    ui->BuildMenu->OpenPanel();
    entries[1]->Purchase->Press();
    EXPECT_TRUE(ui->BuildMenu->Closed()) << "the menu closes, then the placement starts";
    EXPECT_TRUE(manager->IsPlacing());
}

TEST_F(UIManagerTest, SelectingAnotherBuildingReplacesTheOpenInformationPanel) {
    auto first = Build("GoldMine");
    first->ForceFinishConstruction();
    auto second = Build("GoldMine");
    second->ForceFinishConstruction();
    ui->PopulateContextualBuildingOptionsView(*first);
    UIView_Panel* firstPanel = ui->CurrentPanel();
    ASSERT_NE(firstPanel, nullptr);
    // The raw panel pointer cannot be asked whether its object still exists, but this reference
    // reads as empty once the object has been destroyed.
    Ref<GameObject> firstObject(firstPanel->GetGameObject());
    ui->PopulateContextualBuildingOptionsView(*second);
    EXPECT_NE(ui->CurrentPanel(), firstPanel);
    // Replacing a panel does not remove it at once; the earlier one takes time to close, and 3.2 s
    // is enough for it to be gone.
    StepSeconds(3.2);
    EXPECT_FALSE(firstObject.Get()) << "the earlier panel deactivated and removed itself";
    EXPECT_TRUE(ui->CurrentPanel()) << "the new one stays";
}

TEST_F(UIManagerTest, FinishNowChargesOnlyForAConstructionStillRunning) {
    auto mine = Build("GoldMine");  // 3600 s
    ui->PopulateContextualBuildingOptionsView(*mine);
    EXPECT_TRUE(options->ActiveSelf());
    EXPECT_TRUE(finish->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ui->UpgradeButton->GetGameObject()->ActiveSelf());
    // A full 3600 s costs 1200, twelve times the multiplier of 100, which is more than the 500
    // gold at hand, so the button is disabled.
    EXPECT_EQ(finish->Value->Text(), "1200");
    EXPECT_EQ(finish->Text->Text(), "Finish Now");
    EXPECT_FALSE(finish->Button->Interactable()) << "500 gold cannot pay 1200";

    auto quick = Build("GoldMine");
    // 58 minutes are 3480 s, and 3600 - 3480 leaves 120 s. In proportion to the full price that
    // would cost 40, but the price does not fall below the multiplier of 100.
    clock->Advance(TimeSpan(0, 58, 0));  // 120 s left: the price is the multiplier
    // The options are filled again after the clock moves, so that price and button state are taken
    // from the time now left.
    ui->PopulateContextualBuildingOptionsView(*quick);
    EXPECT_EQ(finish->Value->Text(), "100");
    ASSERT_TRUE(finish->Button->Interactable());
    // The button was enabled with a price of 100 and stays on screen, so the press itself has to
    // notice that there is nothing left to finish.
    quick->ForceFinishConstruction();  // it ended before the player tapped
    const float before = Gold();
    finish->Button->Press();
    EXPECT_EQ(Gold(), before) << "nothing charged for a construction that has ended";

    mine->Dispose();  // frees its slot (two are open)
    auto again = Build("GoldMine");
    clock->Advance(TimeSpan(0, 58, 0));
    ui->PopulateContextualBuildingOptionsView(*again);
    // The same press on a construction still running: 100 gold is taken, the building is finished
    // and the options close.
    finish->Button->Press();
    EXPECT_EQ(Gold(), before - 100.0f);
    EXPECT_TRUE(again->IsBuilt());
    EXPECT_FALSE(options->ActiveSelf());
}

TEST_F(UIManagerTest, OptionsCloseUnlessTheSelectionIsInsideThemWithinTenLevels) {
    GameObject* deep = options;
    std::vector<GameObject*> chain;
    // Level n lies n steps below the options, so chain[8] is nine levels down and chain[9] ten.
    for (int i = 0; i < 10; ++i) {
        deep = CreateUiObject("Level" + std::to_string(i + 1), deep);
        chain.push_back(deep);
    }
    struct Case {
        const char* Name;
        GameObject* Selected;
        bool StaysOpen;
    };
    // The search upwards is limited. Counting the selected object itself, the options are the
    // tenth object on the way up from nine levels below, and still found; from ten levels below
    // they would be the eleventh, and the menu closes as if the selection were outside.
    const Case cases[] = {
        {"nothing selected", nullptr, false},
        {"the options themselves", options, true},
        {"nine levels below", chain[8], true},
        {"ten levels below", chain[9], false},
        {"outside", ui->MainUI.Get(), false},
    };
    for (const Case& c : cases) {
        // Opened again for each case, since the one before may have closed it.
        options->SetActive(true);
        events->SetSelectedGameObject(c.Selected);
        StepFrames(1);
        EXPECT_EQ(options->ActiveSelf(), c.StaysOpen) << c.Name;
    }
    // An empty selection closed the options in the first case above; with this flag set the same
    // situation must leave them open.
    ui->StopCloseContext = true;
    options->SetActive(true);
    events->SetSelectedGameObject(nullptr);
    StepFrames(1);
    EXPECT_TRUE(options->ActiveSelf()) << "held open while StopCloseContext";
}

TEST_F(UIManagerTest, InterruptionSourcesFeedOneStreamWhileEnabled) {
    int interruptions = 0;
    auto sub = ui->OnSelectionInterruption().Subscribe([&] { ++interruptions; });
    GameObject* go = CreateUiObject("Tab", ui->MainUI.Get());
    auto* button = go->AddComponent<Button>();
    // Added to an object that is already active, so the source registers straight away and the
    // first press counts.
    go->AddComponent<ButtonInterruptionSource>();
    button->Press();
    EXPECT_EQ(interruptions, 1);
    go->SetActive(false);
    button->Press();
    // Enabling the object again has to register its source once more, and just once: the press
    // made while it was off adds nothing, so the total is 1 + 1 = 2.
    go->SetActive(true);
    button->Press();
    EXPECT_EQ(interruptions, 2) << "disabled sources are unregistered";
}

}  // namespace
