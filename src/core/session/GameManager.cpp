/*
 * Runs a game session from start-up to saving: it reads the saved record, sets up a new or
 * returning player, loads the base, and handles building placement, upgrades and raids. Awake
 * claims the single instance and reads the record; Start then picks the start-up path from it.
 * Both paths set startupFinished_ before they save, because Save refuses to write until then, and
 * both call LoadBase, which leads to BaseLoaded. The returning user's start and building placement
 * run as routines spread over frames, and bot raids run as tasks.
 */
#include "core/session/GameManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Dungeon.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "core/analytics/Analytics.h"
#include "core/model/GameState.h"
#include "core/session/OccupierRecord.h"
#include "core/upgrades/Upgrade.h"
#include "platform/app/Application.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/rendering/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/events/EventSystem.h"
#include "shared/ExtensionMethods.h"
#include "ui/hud/UIManager.h"

namespace quillon {

using platform::Log;
using platform::PlayerPrefs;

GameManager* GameManager::instance_ = nullptr;

void GameManager::Reflect(platform::Reflection<GameManager>& r) {
    // A member is registered under the string, which may differ from its C++ name, as
    // "GameSettings" does for Settings. BattleBot is overloaded, so the cast picks the version
    // without arguments.
    r.Field("GameSettings", &GameManager::Settings)
        .Field("SplashScreen", &GameManager::SplashScreen)
        .Field("_trainingScene", &GameManager::_trainingScene)
        .Field("_backupAvatar", &GameManager::_backupAvatar)
        .Field("_loadPlayerBase", &GameManager::_loadPlayerBase)
        .Field("FinishConstructionMultiplier", &GameManager::FinishConstructionMultiplier)
        .Field("BattleManager", &GameManager::BattleManager)
        .Field("UpgradeCardPrefab", &GameManager::UpgradeCardPrefab)
        .Field("UpgradesDisplayer", &GameManager::UpgradesDisplayer)
        .Field("CharacterSelectionView", &GameManager::CharacterSelectionView)
        .Method("BaseLoaded", &GameManager::BaseLoaded)
        .Method("LoadBase", &GameManager::LoadBase)
        .Method("Save", &GameManager::Save)
        .Method("BattleBot", static_cast<void (GameManager::*)()>(&GameManager::BattleBot))
        .Method("BattleSelf", &GameManager::BattleSelf)
        .Method("NewUserFlow", &GameManager::NewUserFlow);
}

// Copies the authored members only. Session state such as the game data, the save record, the raid
// and the subscriptions is left at its initial value, so a copy does not share a running session.
GameManager::GameManager(const GameManager& other)
    : Behaviour(other),
      Settings(other.Settings),
      SplashScreen(other.SplashScreen),
      _trainingScene(other._trainingScene),
      _backupAvatar(other._backupAvatar),
      _loadPlayerBase(other._loadPlayerBase),
      FinishConstructionMultiplier(other.FinishConstructionMultiplier),
      BattleManager(other.BattleManager),
      UpgradeCardPrefab(other.UpgradeCardPrefab),
      UpgradesDisplayer(other.UpgradesDisplayer),
      CharacterSelectionView(other.CharacterSelectionView) {}

GameManager::~GameManager() {
    // A duplicate that Awake turned away is destroyed too; without this test its end would clear
    // the pointer and the player provider of the manager still running.
    if (instance_ == this) {
        instance_ = nullptr;
        GameState::SetPlayerProvider(nullptr);
    }
}

GameData& GameManager::Data() {
    // Created on first use with the Settings of that moment, which is why Initialize checks
    // Settings before it calls this. Later calls return the same data even if Settings changes.
    if (!_gameData) _gameData = GameData::Create(nullptr, Settings);
    return *_gameData;
}

UIManager* GameManager::ui() const { return UIManager::Instance(); }

// ---- Creation and start-up ---------------------------------------------------------------------

void GameManager::Awake() {
    // A second manager leaves before it registers the provider, subscribes or reads the record, so
    // the first one keeps the session.
    if (instance_ && instance_ != this) {
        platform::Destroy(this);
        return;
    }
    instance_ = this;
    // The provider looks up instance_ at each call and gives null while there is no manager or no
    // game data. It reads _gameData rather than calling Data(), so asking for the player does not
    // create one.
    GameState::SetPlayerProvider([] {
        GameManager* manager = instance_;
        return manager && manager->_gameData ? &manager->_gameData->GetUser().GetPlayer() : nullptr;
    });
    subscriptions_.Add(platform::Application::AddUnhandledExceptionListener(
        [](std::string_view message, std::string_view stackTrace) {
            Log::Info(std::string(message) + "\n" + std::string(stackTrace));
        }));
    Load();
    // Runs in Awake, ahead of the picks that RestoreExistingUser makes after Start; a reset placed
    // after those picks would act on upgrades already restored.
    for (quillon::Upgrade* upgrade : platform::Resources::LoadAll<quillon::Upgrade>("")) upgrade->Reset();
}

void GameManager::Start() {
    // Keeps a duplicate that Awake rejected from initializing a second session if its Start is
    // still called.
    if (instance_ != this) return;
    Initialize();
}

void GameManager::OnDestroy() {
    // Ends the exception and slot-selection subscriptions; the slot handler holds a plain this and
    // must not be called after the manager is gone.
    subscriptions_.Clear();
    _occupierPlacement.Stop();
}

void GameManager::Load() {
    const std::string text = PlayerPrefs::GetString(SavingItems::KEY);
    // An empty text means no record, which is a normal first start. Text that fails to parse also
    // leaves _save empty, but is kept aside so that the new-user path can back it up before it
    // deletes the key.
    if (text.empty()) {
        _save.reset();
        Log::Info("No save file was found.");
        return;
    }
    std::string error;
    _save = SavingItems::FromJson(text, &error);
    if (!_save) {
        Log::Error("Load failed see error below.");
        Log::Error(error);
        unreadableRecord_ = text;
    }
}

void GameManager::KeepUnreadableRecord() {
    if (!unreadableRecord_) return;
    PlayerPrefs::SetString(BACKUP_KEY, *unreadableRecord_);
    Log::Error(std::string("The save record could not be read; its text is kept under the key \"") + BACKUP_KEY +
               "\" and the game starts as a new user. Repair that text and store it under \"" + SavingItems::KEY +
               "\" to restore it.");
    // Cleared after the copy, so a later call does not write the backup again.
    unreadableRecord_.reset();
}

void GameManager::Initialize() {
    if (!Settings) {
        Log::Error("GameManager has no GameSettings, so the game cannot start; set its GameSettings in the main scene.");
        return;
    }
    Analytics::Clear();
    User& user = Data().GetUser();
    // With no usable record the user counts as new. The existing-user path therefore runs only
    // with a record present, which RestoreExistingUser relies on when it dereferences _save.
    user.SetNewUser(_save ? _save->NewUser : true);
    const int slotsToOpen = Settings ? Settings->NumberOfOpenSlots : 0;
    // Runs for new and returning users alike, before the paths split, so the starting slots are
    // opened ahead of any restored buildings.
    for (int i = 0; i < slotsToOpen; ++i) GetPlayer().GetDungeon().Active().OpenRandomSlot();

    if (user.NewUser()) {
        NewUserPath();
    } else {
        StartRoutine(ExisitngUserFlow());
    }
    subscriptions_.Add(Slot::OnSelected.Subscribe([this] { OnSlotSelected(); }));
}

void GameManager::NewUserPath() {
    // The backup is written before the main key is deleted, so the unreadable text is in the store
    // under one key or the other throughout.
    KeepUnreadableRecord();
    PlayerPrefs::DeleteKey(SavingItems::KEY);
    User& user = Data().GetUser();
    CharacterModel* first = Settings && !Settings->StartingCharacters.empty() ? Settings->StartingCharacters[0] : nullptr;
    if (first) {
        GetPlayer().AddAvatar(CharacterInstance::Create(first, CharacterType::Player));
    } else {
        Log::Error("GameSettings.StartingCharacters[0] is empty, so the new player gets no avatar; set the first "
                   "starting character in the game settings.");
    }
    // Both flags are set before Save: a record with NewUser still set would send the next start
    // down this path again, and without startupFinished_ Save would write nothing.
    user.SetNewUser(false);
    startupFinished_ = true;
    Save();
    LoadBase();
    CreateStartingResourceBars();
}

void GameManager::CreateStartingResourceBars() {
    if (Settings) CreateResourceBars(Settings->StartingResources);
}

void GameManager::CreateEconomyResourceBars() { CreateResourceBars(GetPlayer().Economy().ResourcesTuple()); }

void GameManager::CreateResourceBars(std::span<const ResourceAmountTuple> resources) {
    UIManager* hud = ui();
    if (!hud) return;
    for (const ResourceAmountTuple& tuple : resources) {
        // One bar per resource: a second path through start-up (the character selection after
        // the new-user start) does not stack another row of bars over the first.
        const auto& bars = hud->ResourceBars();
        // A bar whose view no longer exists gives null from Get() and does not count as shown, so
        // its resource gets a new bar.
        const bool shown = std::any_of(bars.begin(), bars.end(), [&](const platform::Ref<ResourceBarView>& bar) {
            return bar.Get() && bar->Resource() == tuple.Resource;
        });
        if (!shown) hud->CreateResourceBar(tuple);
    }
}

platform::Routine GameManager::ExisitngUserFlow() {
    // Without a splash screen there is nothing to wait for, and the restore runs straight away.
    if (SplashScreen) {
        _splash = platform::Instantiate(*SplashScreen);
        co_await platform::WaitForNextFrame{};
        // Counted in real time, so a time scale of 0, as during a pause, does not hold up the
        // start.
        co_await platform::WaitForSecondsRealtime(SPLASH_SECONDS);
    }
    RestoreExistingUser();
    // Set only after the restore has run, so a pause or quit during the splash wait cannot replace
    // the record with a player not yet restored.
    startupFinished_ = true;
    Save();
    LoadBase();
}

void GameManager::RestoreExistingUser() {
    const SavingItems& record = *_save;
    Log::Info("Restoring the saved player (" + std::to_string(record.OccuipersStatus.size()) + " buildings).");
    User& user = Data().GetUser();
    Player& player = GetPlayer();
    user.LastLogin = record.LastLogin.Local();

    // Resources, in the record's order, by exact Name.
    PlayerEconomy& economy = player.Economy();
    for (const auto& [name, amount] : record.Resources) {
        for (const auto& [resource, held] : economy.Resources()) {
            if (resource->Name != name) continue;
            // Adds the difference, so the total ends at the saved amount whatever the economy
            // began with: 500 saved and 120 held adds 380, while 50 saved and 120 held adds -70.
            // The break then leaves the inner loop right after the change. A saved name that
            // matches no resource is skipped.
            economy.AddResource(resource, static_cast<float>(amount) - held);
            break;
        }
    }
    CreateEconomyResourceBars();

    // The avatar: the first character model of that name, else the backup avatar.
    CharacterModel* avatar = nullptr;
    for (CharacterModel* model : platform::Resources::LoadAll<CharacterModel>("")) {
        if (model->Name == record.Avatar) {
            avatar = model;
            break;
        }
    }
    if (!avatar) avatar = _backupAvatar;
    if (avatar) {
        player.AddAvatar(CharacterInstance::Create(avatar, CharacterType::Player));
    } else {
        Log::Error("The saved avatar \"" + record.Avatar +
                   "\" names no character and GameManager._backupAvatar is not set, so the player has no avatar; "
                   "set a backup avatar on the GameManager.");
    }

    // Permanent upgrades, picked again so that limits, availability and dependencies apply.
    for (quillon::Upgrade* upgrade : platform::Resources::LoadAll<quillon::Upgrade>("Upgrades/Player")) {
        // The record is searched by the upgrade's identity, so an upgrade it does not list gets no
        // picks, and an identity with no matching upgrade is ignored.
        const auto found = record.Upgrades.find(upgrade->UniqueIdentity());
        if (found != record.Upgrades.end()) OccupierRecord::PickTimes(*upgrade, found->second);
    }

    // Buildings, with the time the game was closed measured between UTC instants.
    if (!record.OccuipersStatus.empty()) {
        // Loaded once, and only when there are buildings, then shared by all of them. The offline
        // span is also worked out once, so each building is advanced from the same instant.
        const std::vector<SlotOccupierModel*> models = platform::Resources::LoadAll<SlotOccupierModel>("");
        const platform::TimeSpan offline = SavedTime::Now().Utc - record.LastLogin.Utc;
        for (const SavingItems::OccupierStatus& tuple : record.OccuipersStatus) {
            OccupierRecord::Restore(tuple, player, models, offline);
        }
    }
}

// ---- Character selection ------------------------------------------------------------------------

void GameManager::NewUserFlow() {
    Analytics::RegisterEvent("CharacterSelectionScreen");
    // Errors thrown while the selection is set up are logged here and do not reach the caller.
    try {
        ShowCharacterSelection();
    } catch (const std::exception& e) {
        Log::Error(std::string("Could not play story because: ") + e.what());
    }
}

void GameManager::ShowCharacterSelection() {
    CreateStartingResourceBars();
    if (!CharacterSelectionView || !Settings) {
        Log::Error("GameManager has no CharacterSelectionView or GameSettings, so no hero can be chosen; set both on "
                   "the GameManager in the main scene.");
        return;
    }
    // The selection view may call back after the manager is gone; the Ref then gives null and the
    // pick is dropped.
    platform::Ref<GameManager> self(this);
    selectView = CharacterSelectionUI::Create(*CharacterSelectionView, Settings->StartingCharacters,
                                              [self](CharacterModel* selection) {
                                                  if (GameManager* manager = self.Get()) manager->ContinueNewUserFlow(selection);
                                              });
    Analytics::RegisterEvent("CharacterSelectionScreen");
}

void GameManager::ContinueNewUserFlow(CharacterModel* selection) {
    // One hero per selection: another item clicked while the screen fades out picks nothing.
    CharacterSelectionUI* view = selectView.Get();
    if (!view) return;
    view->Dispose(0.85f);
    // Clearing the reference is what makes a second click return early above, while the old view
    // is still fading out.
    selectView = nullptr;
    if (!selection) return;
    GetPlayer().AddAvatar(CharacterInstance::Create(selection, CharacterType::Player));
    // The pick ends this start-up path: from here on the record is written.
    startupFinished_ = true;
    Save();
    if (!_trainingScene.empty()) platform::SceneManager::LoadScene(_trainingScene, platform::LoadSceneMode::Additive);
    // The flag is cleared before the second Save, so the last record written does not depend on
    // its earlier value. Initialize reads that flag at the next start, and if it were still set
    // the new-user path would delete the record.
    Data().GetUser().SetNewUser(false);
    Save();
}

// ---- Saving --------------------------------------------------------------------------------------

void GameManager::Save() {
    // Tests the member instead of calling Data(), so that a save request before start-up does not
    // create an empty player.
    if (!_gameData) return;
    // Pause and quit can call this while the splash is still up. Writing then would capture a
    // player without the saved resources, avatar and buildings, and overwrite the record they are
    // to be restored from.
    if (!startupFinished_) {
        Log::Info("The save record is not written before the start-up has finished.");
        return;
    }
    try {
        const SavingItems record = OccupierRecord::Capture(*_gameData, platform::Application::Version());
        // The full text is built before the store is touched, so an exception while capturing or
        // converting leaves the previous record as it was.
        const std::string text = record.ToJson();
        PlayerPrefs::SetString(SavingItems::KEY, text);
        PlayerPrefs::Save();
        Log::Info("Save Successful\n" + text);
    } catch (const std::exception& e) {
        Log::Error(std::string("Save failed see error below. trace: ") + e.what());
    }
}

// Saves on going to the background and on coming back, since the argument is ignored.
void GameManager::OnApplicationPause(bool) { Save(); }

void GameManager::OnApplicationQuit() { Save(); }

// ---- Base loading --------------------------------------------------------------------------------

void GameManager::LoadBase() {
    // Each way through this method leads to BaseLoaded: at once when the base is not wanted or its
    // scene is missing, otherwise when the load completes. Code that waits for OnBaseLoaded
    // therefore still gets it without a base scene.
    if (!_loadPlayerBase) {
        BaseLoaded();
        return;
    }
    auto [operation, scene] = GetPlayer().GetDungeon().Active().Load();
    (void)scene;
    if (!operation) {
        Log::Warning("The player's base block scene '" + GetPlayer().GetDungeon().Active().ScenePath() +
                     "' is not among the build scenes, so the base shows without it; add it to "
                     "content/scenes/build.json.");
        BaseLoaded();
        return;
    }
    platform::Ref<GameManager> self(this);
    // The load can outlast the manager, so the callback goes through the Ref and does nothing once
    // the manager is gone.
    operation->OnCompleted([self](platform::AsyncOperation&) {
        if (GameManager* manager = self.Get()) manager->BaseLoaded();
    });
}

void GameManager::BaseLoaded() { StartRoutine(BaseLoadedRoutine()); }

platform::Routine GameManager::BaseLoadedRoutine() {
    Analytics::RegisterEvent("Base_Load");
    if (UIManager* hud = ui()) hud->Activate();
    // The splash stays up for one more frame while the HUD becomes active, and is removed before
    // OnBaseLoaded is raised. After a new-user start there is no splash and only the event
    // follows.
    co_await platform::WaitForNextFrame{};
    if (platform::GameObject* splash = _splash.Get()) platform::Destroy(splash);
    _splash = nullptr;
    OnBaseLoaded.Invoke();
}

// ---- Base actions --------------------------------------------------------------------------------

void GameManager::OnSlotSelected() {
    // During a placement a selected slot is a target for the building, which the placement routine
    // handles itself, so the options view must stay closed.
    if (IsPlacing()) return;
    Slot* slot = Slot::Selected();
    if (!slot || slot->Status() != SlotStatus::Occupied || !slot->Occupier()) return;
    if (UIManager* hud = ui()) hud->PopulateContextualBuildingOptionsView(*slot->Occupier());
}

void GameManager::StartOccupierPlacementFlow(SlotOccupierModel* model) {
    if (!model) return;
    // The handle is kept so that EndPlacement and OnDestroy can stop the routine.
    _occupierPlacement = StartRoutine(OccupierPlacement(model));
}

platform::Routine GameManager::OccupierPlacement(SlotOccupierModel* model) {
    Player& player = GetPlayer();
    std::vector<Slot*> available = player.AvailableSlots();
    if (available.empty()) {
        co_await platform::WaitForNextFrame{};
        co_return;
    }
    // Remembers the slots that were free at the start. This same list goes to the approve and
    // cancel callbacks, so that EndPlacement can take the emphasis off again.
    std::vector<Slot*> targets;
    for (const auto& slot : player.GetDungeon().Active().Slots()) {
        if (HasFlag(slot->Status(), SlotStatus::AvailableEmpty) || HasFlag(slot->Status(), SlotStatus::Emphasized)) {
            targets.push_back(slot.get());
        }
    }
    for (Slot* slot : targets) slot->EmphasizeIfAvailableEmpty();

    // The first free slot nearest to the camera (the first of equally near ones).
    Slot* first = nullptr;
    float best = 0.0f;
    platform::Camera* camera = platform::Camera::Main();
    for (Slot* slot : available) {
        if (slot->Status() == SlotStatus::Occupied) continue;
        if (!first) {
            first = slot;
            if (camera && slot->View()) best = glm::distance(slot->View()->GetTransform()->Position(), camera->GetTransform()->Position());
            continue;
        }
        if (!camera || !slot->View()) continue;
        const float distance = glm::distance(slot->View()->GetTransform()->Position(), camera->GetTransform()->Position());
        if (distance < best) {
            best = distance;
            first = slot;
        }
    }
    if (!first) co_return;

    // Owned jointly by this routine and the two callbacks, so the instance stays alive until the
    // last of them lets go.
    std::shared_ptr<SlotOccupierInstance> instance = model->CreateInstance(first);
    if (UIManager* hud = ui()) {
        if (SlotOccupierView* view = instance->View()) {
            hud->RequestMovementArrows(view->BasePositioner.Get());
            const platform::Quaternion rotation =
                camera ? camera->GetTransform()->Rotation() : platform::Quaternion(1, 0, 0, 0);
            platform::Ref<GameManager> self(this);
            // The list and the instance are captured by value, because the buttons may be pressed
            // when this routine's own locals no longer exist. Each callback ends the placement by
            // itself, without the loop below.
            hud->RequestApproveCancel([self, targets, instance] {
                if (GameManager* manager = self.Get()) manager->CancelPlacement(targets, instance);
            },
                                      [self, targets, instance] {
                                          if (GameManager* manager = self.Get()) manager->ApprovePlacement(targets, instance);
                                      },
                                      view->TopPositioner.Get(), rotation);
        }
    }
    platform::Ref<platform::EventSystem> events(platform::EventSystem::Current());
    // Whatever was selected before the placement began would otherwise look to the loop below like
    // a click elsewhere and cancel the placement in its first pass.
    if (platform::EventSystem* system = events.Get()) system->ClearSelection();
    Slot* remembered = nullptr;
    for (;;) {
        // Moves the building when another free slot was selected. The remembered slot keeps the
        // move from being repeated every frame, and an occupied slot is ignored, so the building
        // stays where it is.
        Slot* last = Slot::LastSlected;
        if (last && last != remembered &&
            (HasFlag(last->Status(), SlotStatus::AvailableEmpty) || HasFlag(last->Status(), SlotStatus::Emphasized))) {
            remembered = last;
            if (Slot* old = instance->CurrentSlot()) {
                // The old slot is emptied first and emphasized second, since the emphasis is meant
                // for slots that are available and empty.
                old->SetOccupier(nullptr);
                old->EmphasizeIfAvailableEmpty();
            }
            instance->SetCurrentSlot(last);
        }
        co_await platform::WaitForEndOfFrame{};
        platform::EventSystem* system = events.Get();
        platform::GameObject* selected = system ? system->CurrentSelectedGameObject() : nullptr;
        // Selecting something that is neither a slot nor one of the placement controls cancels.
        // Selecting nothing does not, so the placement goes on until a choice is made.
        if (!Slot::Selected() && selected && !PartOfPlacementControls(*selected)) {
            CancelPlacement(targets, instance);
            // CancelPlacement has already disposed the instance and stopped this routine's handle,
            // so the loop must not run again.
            co_return;
        }
        co_await platform::WaitForNextFrame{};
    }
}

void GameManager::ApprovePlacement(const std::vector<Slot*>& activeSlots,
                                   const std::shared_ptr<SlotOccupierInstance>& instance) {
    if (!instance) return;
    // Paid first: a building the player cannot pay for is not built.
    const ResourceAmountTuple cost = instance->Model->ResourceCost();
    // A refused purchase ends like a cancel: the instance is disposed and the slots lose their
    // emphasis. Construct is reached only after the payment went through.
    if (!GetPlayer().Economy().TryPurchase(cost)) {
        Log::Warning("The building could not be paid for (" + std::to_string(cost.Amount) +
                     " needed), so it is not built and the placement is cancelled.");
        CancelPlacement(activeSlots, instance);
        return;
    }
    instance->Construct();
    EndPlacement(activeSlots);
}

void GameManager::CancelPlacement(const std::vector<Slot*>& activeSlots,
                                  const std::shared_ptr<SlotOccupierInstance>& instance) {
    // A missing instance still lets the emphasis, the buttons and the routine be cleaned up.
    if (instance) instance->Dispose();
    EndPlacement(activeSlots);
}

bool GameManager::PartOfPlacementControls(const platform::GameObject& selected) const {
    UIManager* hud = ui();
    if (!hud) return false;
    const platform::Transform* at = selected.GetTransform();
    // Controls that are not shown at the moment are null and are skipped. Without a HUD or any
    // match the answer is false, which the placement loop takes as a cancel.
    for (const platform::Behaviour* controls :
         {static_cast<const platform::Behaviour*>(hud->ApproveCancel()), static_cast<const platform::Behaviour*>(hud->Arrows())}) {
        if (controls && at->IsChildOf(controls->GetTransform())) return true;
    }
    return false;
}

void GameManager::EndPlacement(const std::vector<Slot*>& activeSlots) {
    // Shared ending of approve and cancel, so both leave the slots, the HUD controls and the
    // routine in the same state.
    for (Slot* slot : activeSlots) slot->DeEmphasizeIfAvailableEmpty();
    if (UIManager* hud = ui()) {
        hud->RequesStopApproveCancel();
        hud->RequestStopMovementArrows();
    }
    _occupierPlacement.Stop();
    // Dropping the stopped handle leaves the member ready for the next placement.
    _occupierPlacement = {};
}

int GameManager::AlgorithmicCost(int seconds) const { return AlgorithmicCost(seconds, FinishConstructionMultiplier); }

int GameManager::AlgorithmicCost(int seconds, int multiplier) {
    // Below 300 seconds the price is the multiplier itself. From there it grows with time and is
    // rounded down to a multiple of 50 by the integer division: 1000 seconds at multiplier 100
    // give 333, which becomes 300.
    if (seconds < 300) return multiplier;
    const int price = static_cast<int>(static_cast<float>(seconds) / 300.0f * static_cast<float>(multiplier));
    return price / 50 * 50;
}

std::uint8_t GameManager::TierForDraw(float v, float p0, float p1, float p2) {
    // Walks the three shares in turn. With 0.5, 0.3 and 0.2, a draw of 0.6 leaves 0.1, which is
    // within 0.3, so tier 1; a draw of 0.9 leaves 0.4, which is past 0.3, then 0.1 within 0.2, so
    // tier 2.
    if (v <= p0) return 0;
    if (v - p0 <= p1) return 1;
    if (v - p0 - p1 <= p2) return 2;
    // Reached when the draw lies beyond the sum of the shares, for instance when rounding leaves
    // that sum just under 1.
    return 0;
}

std::vector<std::uint8_t> GameManager::ChooseRandomRarities(const SlotOccupierInstance& instance, int amount) const {
    std::vector<std::uint8_t> tiers;
    if (amount <= 0) return tiers;
    const float w0 = instance.EffectiveRarity0Weight();
    const float w1 = instance.EffectiveRarity1Weight();
    const float w2 = instance.EffectiveRarity2Weight();
    const float sum = w0 + w1 + w2;
    tiers.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        // Without a positive total the shares cannot be formed by division, so each draw becomes
        // tier 0. Written as a negation, the test also catches a sum that is not a number.
        if (!(sum > 0.0f)) {
            tiers.push_back(0);
            continue;
        }
        // Dividing by the sum turns the weights into shares: weights 5, 3 and 2 become 0.5, 0.3
        // and 0.2.
        tiers.push_back(TierForDraw(platform::Random::Value(), w0 / sum, w1 / sum, w2 / sum));
    }
    return tiers;
}

void GameManager::Upgrade(SlotOccupierInstance& instance) {
    std::vector<quillon::Upgrade*> candidates;
    for (quillon::Upgrade* upgrade : instance.UpgradeInstances) {
        // Empty entries and upgrades at their limit are left out before the tier is drawn, so
        // neither can be chosen.
        if (upgrade && !upgrade->HasReachedLimit()) candidates.push_back(upgrade);
    }
    if (candidates.empty()) return;
    auto ofTier = [&](std::uint8_t tier) {
        std::vector<quillon::Upgrade*> out;
        for (quillon::Upgrade* upgrade : candidates) {
            if (upgrade->Tier == tier) out.push_back(upgrade);
        }
        return out;
    };
    // Asking for one rarity gives exactly one entry, so front() is valid.
    std::vector<quillon::Upgrade*> pool = ofTier(ChooseRandomRarities(instance, 1).front());
    // When no candidate has the drawn tier, tiers 0, 1 and 2 are tried in that order and the first
    // with a candidate wins. The pool stays empty only if the candidates all have a tier above 2.
    for (std::uint8_t tier = 0; pool.empty() && tier < 3; ++tier) pool = ofTier(tier);
    if (pool.empty()) return;
    quillon::Upgrade* chosen = ExtensionMethods::ChooseRandom(pool);
    // The cast gives null for an instance that is not an IUpgradable_Old; ChooseUpgrade then still
    // records the pick and raises OnUpgrade.
    ChooseUpgrade(*chosen, dynamic_cast<IUpgradable_Old*>(&instance));
}

void GameManager::ChooseUpgrade(quillon::Upgrade& upgrade, IUpgradable_Old* upgradable) {
    upgrade.PickUpgrade();
    if (upgradable) upgradable->Upgrade(upgrade.UpgradeKey(), upgrade.Value());
    OnUpgrade.Invoke();
}

void GameManager::BattleBot() {
    if (Battle.Valid()) return;
    Arena* arena = GameState::CurrentArena();
    // Nobody awaits this raid, so the task is let go; RunBotRaid logs errors from the battle
    // itself. A null block is allowed, as RunBotRaid then asks the arena again.
    BattleBot(Difficulty::Medium, arena ? arena->Random() : nullptr, std::nullopt).Forget();
}

platform::Task<> GameManager::BattleBot(Difficulty difficulty, DungeonBlockModel* block,
                                        std::optional<std::string> name) {
    // One bot raid at a time: while Battle is held, the call returns an empty task and starts
    // nothing.
    if (Battle.Valid()) return {};
    return RunBotRaid(difficulty, block, std::move(name));
}

platform::Task<> GameManager::RunBotRaid(Difficulty difficulty, DungeonBlockModel* block,
                                         std::optional<std::string> name) {
    IRaidLauncher* raids = BattleManager.Get();
    if (!raids || GetPlayer().Avatars().empty()) {
        Log::Error("A raid was asked for without a BattleManager or an avatar; nothing starts. Set GameManager's "
                   "BattleManager in the main scene.");
        co_return;
    }
    DungeonBlockInstance& active = GetPlayer().GetDungeon().Active();
    // The player's own base scene is unloaded before the attack starts.
    if (active.IsLoaded()) active.Unload();
    if (!block) {
        Arena* arena = GameState::CurrentArena();
        block = arena ? arena->Random() : nullptr;
    }
    // Held in the member while the raid runs, which is what makes both BattleBot versions refuse
    // another.
    Battle = raids->Attack(difficulty, GetPlayer().Avatars().front(), block, std::move(name));
    try {
        co_await Battle;
    } catch (const std::exception& e) {
        Log::Exception(std::string("The raid ended with an error: ") + e.what());
    } catch (...) {
        Log::Exception("The raid ended with an unknown error.");
    }
    // Reached after success and after either kind of error, because the handlers swallow the
    // exception. If it were skipped, the finished task would block later raids.
    Battle = {};
}

void GameManager::BattleSelf() {
    IRaidLauncher* raids = BattleManager.Get();
    if (!raids || GetPlayer().Avatars().empty()) {
        Log::Error("A test of the own base was asked for without a BattleManager or an avatar; nothing starts.");
        return;
    }
    DungeonBlockInstance& active = GetPlayer().GetDungeon().Active();
    // The own base is the target here, so its block is unloaded first and the instance itself is
    // passed on, where a bot raid passes a block model.
    if (active.IsLoaded()) active.Unload();
    raids->AttackSelf(GetPlayer().Avatars().front(), active).Forget();
}

}  // namespace quillon
