#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/GameData.h"
#include "core/model/GameSettings.h"
#include "core/session/IRaidLauncher.h"
#include "core/session/SavingItems.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/loop/Task.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/ProgressNotifier.h"
#include "raids/opponents/Difficulty.h"
#include "ui/characters/CharacterSelectionUI.h"

namespace quillon {

class CharacterModel;
class DungeonBlockModel;
class Slot;
class SlotOccupierInstance;
class SlotOccupierModel;
class UIManager;
class Upgrade;
class IUpgradable_Old;

// The running game's model and its save record. Created with the main scene (which stays for the
// whole run): it reads the record, and when the scene starts it builds the player, opens the run's
// random slots and either sets up a new user or restores the saved one (resources, avatar,
// permanent upgrades, every building with the time the game was closed), then loads the base. It
// writes the record at the end of each start-up path and on every pause notification and quit.
//
// Nothing is written before a start-up path has finished, so a pause or quit during the splash
// wait leaves the stored record as it was. An unreadable record is kept under BACKUP_KEY before
// the new-user path replaces it.
class GameManager : public platform::Behaviour {
    QUILLON_COMPONENT(GameManager)

public:
    using SavingItems = quillon::SavingItems;

    static constexpr const char* BACKUP_KEY = "Quillon_unreadable";
    static constexpr float SPLASH_SECONDS = 3.0f;

    static void Reflect(platform::Reflection<GameManager>& r);

    GameManager() = default;
    GameManager(const GameManager& other);
    ~GameManager() override;

    static GameManager* Instance() { return instance_; }

    // Authored.
    GameSettings* Settings = nullptr;
    platform::Template* SplashScreen = nullptr;
    std::string _trainingScene;
    CharacterModel* _backupAvatar = nullptr;
    bool _loadPlayerBase = true;
    int FinishConstructionMultiplier = 100;
    platform::Ref<IRaidLauncher> BattleManager;
    platform::Template* UpgradeCardPrefab = nullptr;
    platform::Ref<platform::GameObject> UpgradesDisplayer;
    // The character selection screen of the selection path.
    platform::Template* CharacterSelectionView = nullptr;

    // Raised each time the base has finished loading (start-up and every return from a raid).
    platform::Event<> OnBaseLoaded;
    // Raised after a building upgrade was applied.
    platform::Event<> OnUpgrade;
    platform::ProgressNotifier<float> TimeForRaidEnergyNotifier;
    platform::ProgressNotifier<int> StarsAdded;

    GameData& Data();
    Player& GetPlayer() { return Data().GetUser().GetPlayer(); }
    // A bot raid's task is set and not completed.
    bool IsInBattle() const { return Battle.Valid() && !Battle.IsCompleted(); }
    UIManager* ui() const;
    // The record read at creation; none when there was none or it was unreadable.
    const std::optional<SavingItems>& SavedRecord() const { return _save; }
    // Whether a start-up path has finished (from then on the record is written).
    bool StartupFinished() const { return startupFinished_; }

    // Reads the record under "Quillon".
    void Load();
    // Writes the record from the live model (not before a start-up path has finished).
    void Save();
    void Initialize();
    void LoadBase();
    void BaseLoaded();

    // The character-selection path (bound in scenes; the start-up paths do not use it): the
    // selection screen over the starting characters, then the picked hero as avatar (one pick
    // per screen; the pick ends the start-up path, so the record is written from then on).
    void NewUserFlow();
    void ShowCharacterSelection();
    void ContinueNewUserFlow(CharacterModel* selection);
    CharacterSelectionUI* SelectView() const { return selectView.Get(); }

    // Base actions.
    void StartOccupierPlacementFlow(SlotOccupierModel* model);
    void ApprovePlacement(const std::vector<Slot*>& activeSlots, const std::shared_ptr<SlotOccupierInstance>& instance);
    void CancelPlacement(const std::vector<Slot*>& activeSlots, const std::shared_ptr<SlotOccupierInstance>& instance);
    bool IsPlacing() const { return _occupierPlacement.IsRunning(); }
    // The price of finishing a construction with `seconds` remaining.
    int AlgorithmicCost(int seconds) const;
    static int AlgorithmicCost(int seconds, int multiplier);
    void Upgrade(SlotOccupierInstance& instance);
    std::vector<std::uint8_t> ChooseRandomRarities(const SlotOccupierInstance& instance, int amount) const;
    // The tier for a uniform draw `v` in [0, 1] over weights p0..p2 (already divided by their sum).
    static std::uint8_t TierForDraw(float v, float p0, float p1, float p2);
    void ChooseUpgrade(quillon::Upgrade& upgrade, IUpgradable_Old* upgradable);
    void BattleBot();
    platform::Task<> BattleBot(Difficulty difficulty, DungeonBlockModel* block, std::optional<std::string> name);
    void BattleSelf();

    // The task of the running bot raid, if any.
    platform::Task<> Battle;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine ExisitngUserFlow();
    platform::Routine BaseLoadedRoutine();
    platform::Routine OccupierPlacement(SlotOccupierModel* model);
    // Whether a selected UI object is one of the placement's own controls (the approve/cancel pair,
    // the move arrows): pressing those selects them, which must not count as a tap elsewhere.
    bool PartOfPlacementControls(const platform::GameObject& selected) const;
    // Ends the running placement: the slots lose their emphasis, the HUD its arrows and buttons.
    void EndPlacement(const std::vector<Slot*>& activeSlots);
    platform::Task<> RunBotRaid(Difficulty difficulty, DungeonBlockModel* block, std::optional<std::string> name);
    void NewUserPath();
    void RestoreExistingUser();
    void KeepUnreadableRecord();
    void OnSlotSelected();
    void CreateStartingResourceBars();
    void CreateEconomyResourceBars();
    void CreateResourceBars(std::span<const ResourceAmountTuple> resources);

    static GameManager* instance_;

    std::unique_ptr<GameData> _gameData;
    std::optional<SavingItems> _save;
    // The text of a record that could not be read, kept until it is backed up.
    std::optional<std::string> unreadableRecord_;
    platform::Ref<platform::GameObject> _splash;
    platform::Ref<CharacterSelectionUI> selectView;
    platform::RoutineHandle _occupierPlacement;
    platform::CompositeDisposable subscriptions_;
    bool startupFinished_ = false;
};

}  // namespace quillon
