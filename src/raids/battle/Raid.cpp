/*
 * Drives one raid as a coroutine, from loading the raided block to paying the rewards. Run awaits
 * SetUp, then Fight, then calls CloseFight, which works out the result and opens the end screen;
 * the screen's buttons later start EndBattle or RaidOn, and both go through LeaveEndScreen. If
 * SetUp throws, GiveTheBaseBack undoes what was built and refunds the cost. The steps share state
 * through members and the BattleManager, so their order matters: the opponent needs the block, the
 * HUD needs the hero, and stars and rewards need the finished fight.
 */
#include "raids/battle/Raid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterView.h"
#include "base/characters/EnemyDropHandler.h"
#include "combat/allies/SpawnEffect.h"
#include "combat/drops/EnemyDrop.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/DungeonBlockModel.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "combat/actions/PlayerActions.h"
#include "combat/damage/Damagable.h"
#include "combat/enemies/Enemy.h"
#include "combat/movement/InputManager.h"
#include "combat/movement/IsometricCharacterController.h"
#include "combat/world/Position.h"
#include "core/analytics/Analytics.h"
#include "core/model/Arena.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/session/GameManager.h"
#include "core/upgrades/Upgrade.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"
#include "platform/loop/Time.h"
#include "platform/math/Random.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/QualitySettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/text/TextFormat.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/RenderingTweens.h"
#include "platform/tween/TransformTweens.h"
#include "raids/battle/BattleManager.h"
#include "platform/navigation/NavMesh.h"
#include "raids/encounters/BossEncounter.h"
#include "raids/encounters/BossEncounterType.h"
#include "raids/encounters/SpecialEncounterHandler.h"
#include "raids/end/RaidEndRules.h"
#include "raids/levelup/UpgradeCardPicker.h"
#include "ui/raid/UnlockedAbilitiesIndicators.h"
#include "base/abilities/AbilityModel.h"
#include "combat/actions/PlayerActionMB.h"
#include "raids/opponents/BotGeneration.h"
#include "raids/props/PlaceObjectDirector.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/raid/EndTestDefensesUIView.h"
#include "ui/raid/RaidStartUIView.h"
#include "ui/raid/RaidUIView.h"

namespace quillon {

using platform::GameObject;
using platform::Log;
using platform::Vector3;

namespace {

constexpr platform::Quaternion IDENTITY(1, 0, 0, 0);

GameManager* Manager() { return GameManager::Instance(); }

Player* CurrentPlayer() { return GameState::CurrentPlayer(); }

// Plays `timeline` (a loaded asset, kept by the resource cache) on the transition; false without
// a director or a timeline.
bool PlayTimeline(platform::PlayableDirector* director, const platform::TimelineAsset* timeline) {
    if (!director || !timeline) return false;
    // The aliasing constructor with an empty owner gives a shared_ptr that points at the asset but
    // owns nothing. When the director drops it, the cached timeline is not deleted. The const_cast
    // is there only because Play takes a non-const pointer.
    std::shared_ptr<platform::TimelineAsset> shared(std::shared_ptr<void>(), const_cast<platform::TimelineAsset*>(timeline));
    director->Play(std::move(shared), platform::DirectorWrapMode::None);
    return true;
}

}  // namespace

// Only stores its arguments. Callbacks are made later with weak_from_this, which yields an empty
// pointer inside a constructor and works only when the raid is held by a shared_ptr.
Raid::Raid(BattleManager& manager, RaidArgs args) : manager_(&manager), args_(std::move(args)) {}

Raid::~Raid() {
    ReleaseFightSubscriptions();
    if (block_ && !left_) {
        // A raid dropped before its end screen was left (shutdown, a failed set-up that already
        // disposed of it) owns nothing more than the block's memory here.
        block_.reset();
    }
}

GameObject* Raid::Hero() const { return heroView_.Get(); }
Damagable* Raid::HeroHealth() const { return heroHealth_.Get(); }
EndRaidUIView* Raid::EndScreen() const {
    GameObject* screen = endScreen_.Get();
    return screen ? screen->GetComponent<EndRaidUIView>() : nullptr;
}
RaidUIView* Raid::Hud() const { return hud_.Get(); }

// Does not return, so code after a checked call to Fail may use the pointer it has just tested.
// Run catches the error and calls the raid off.
void Raid::Fail(const std::string& message) const { throw RaidSetUpError(message); }

// ---- The routine -------------------------------------------------------------------------------

platform::Routine Raid::Run(platform::TaskCompletionSource<> task) {
    // C++ does not allow co_await inside a catch handler, so the exception is stored here and the
    // awaited clean-up runs after the try block has ended.
    std::exception_ptr failure;
    try {
        co_await SetUp();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The base is given back before the task fails, so whoever awaits the task sees the
        // exception only after the refund and the request to load the base.
        co_await GiveTheBaseBack(failure);
        task.TrySetException(failure);
        if (BattleManager* manager = manager_.Get()) manager->RaidRoutineEnded();
        co_return;
    }
    co_await Fight();
    CloseFight();
    // The task completes when the end screen has been set up, not when the player leaves it.
    // Leaving runs later in EndBattle or RaidOn, which keep the raid alive by themselves.
    task.TrySetResult();
    if (BattleManager* manager = manager_.Get()) {
        manager->RaidRoutineEnded();
        manager->OnBattleEnded.Invoke();
    }
}

platform::Routine Raid::SetUp() {
    BattleManager& manager = *manager_.Get();

    // 1. Set-up: encounters, length, events, counters, the raided block, the cover transition.
    ChooseEncounters();
    // Set before BuildSchedules spreads the spawns over this time, and before BindHud and Fight
    // read it back from the manager.
    manager.SetBattleTime(manager.CalcualteBattleTime());
    Analytics::RegisterEvent("Battle_Start");
    {
        Analytics::Parameters parameters;
        parameters["mmr"] = GameState::GetPlayerResourceAmount("mmr");
        Analytics::RegisterThirdPartyEvent("Raid_Start", std::move(parameters), Analytics::Platforms::All);
    }
    // Extra gold and boss kills live in the manager, outside this raid, so they are cleared before
    // anything in this raid can add to them.
    manager.ResetExtraGold();
    manager._bossEnemiesKilled.clear();
    victory_ = true;

    // An override block wins over args_.block, and a random block of the player's arena is used
    // only when neither is given. An override without a model leaves block_ null and so fails
    // below; it does not fall back to the arena.
    if (args_.overrideBlock) {
        block_ = args_.overrideBlock->Model() ? args_.overrideBlock->Model()->CreateInstance() : nullptr;
    } else if (!args_.block) {
        Arena* arena = GameState::CurrentArena();
        DungeonBlockModel* model = arena ? arena->Random() : nullptr;
        block_ = model ? model->CreateInstance() : nullptr;
    } else {
        block_ = args_.block->CreateInstance();
    }
    if (!block_) Fail("there is no block to raid (no arena for the player's MMR, or an arena without blocks)");

    if (manager.BattleTransition) {
        if (GameObject* transition = platform::Instantiate(*manager.BattleTransition)) {
            transition_ = transition;
            director_ = transition->GetComponentInChildren<platform::PlayableDirector>(true);
        }
    }
    // The wait lasts as long as the director's graph is valid, so the base is covered before the
    // scene load starts. Without a director or timeline there is nothing to wait for and the load
    // follows at once.
    if (PlayTimeline(director_.Get(), manager.SceneTransitionTo)) {
        platform::PlayableDirector* director = director_.Get();
        co_await platform::WaitWhile([director] { return director->IsGraphValid(); });
    }

    // 2. Load the raided block.
    auto [load, scene] = block_->Load();
    (void)scene;
    if (!load) Fail("the block scene '" + block_->ScenePath() + "' is not among the build scenes");
    // The predicate captures a plain pointer. It stays valid during the wait because load lives in
    // the coroutine's frame until SetUp ends.
    platform::AsyncOperation* operation = load.get();
    co_await platform::WaitUntil([operation] { return operation->IsDone(); });
    co_await platform::WaitForNextFrame{};

    // 3. Opponent and spawn schedules.
    std::vector<Slot*> slots;
    for (const auto& slot : block_->Slots()) slots.push_back(slot.get());
    BotGeneration* generator = manager.BotGenerator.Get();
    if (!generator) Fail("the raid manager has no BotGenerator");
    std::string selfName;
    if (args_.self) selfName = platform::PlayerPrefs::GetString("PlayerName", "");
    // A raid on oneself uses the stored player name, otherwise the name from the arguments,
    // otherwise null. selfName is declared outside the branch so that this pointer is still valid
    // when GenerateBot reads it.
    const std::string* name = args_.self ? &selfName : (args_.name ? &*args_.name : nullptr);
    bot_ = generator->GenerateBot(args_.difficulty, slots, args_.self, false, name);
    if (!bot_) Fail("no opponent could be made from the opponent settings (see the line above)");
    for (Slot* slot : slots) {
        if (SlotView* view = slot->View()) {
            view->TurnOff();
            view->TurnOffSelectable();
        }
    }
    BuildSchedules();
    manager.ClearRuntimeEnemies();
    if (PlayTimeline(director_.Get(), manager.SceneTransitionFrom)) {
        platform::PlayableDirector* director = director_.Get();
        co_await platform::WaitWhile([director] { return director->IsGraphValid(); });
    }

    // 4. The raid-start card.
    Analytics::RegisterEvent("Battle_StartRaidUI");
    if (manager.BeforeBattleUI) {
        if (GameObject* card = platform::Instantiate(*manager.BeforeBattleUI)) {
            if (auto* view = card->GetComponent<RaidStartUIView>()) {
                // Remembered so that GiveTheBaseBack can remove the card if set-up fails while it
                // is on screen.
                startCard_ = view;
                view->Initialize(bot_->Name, bot_->Level, bot_->CalculatedDifficulty, bot_->Icon,
                                 bot_->AvailableResources);
                RaidStartUIView* shown = view;
                co_await platform::WaitUntil([shown] { return shown->AppearanceDone(); });
            }
            // The destruction is delayed by a second and not awaited, so the card is still there
            // while the hero and the HUD are being made.
            platform::Destroy(card, 1.0f);
        }
    }

    // 5. Hero, upgrades, HUD and zoom-in.
    PlaceHero();
    // Has to follow PlaceHero: the HUD getters copy heroHealth_, and the ability indicators look
    // up their actions through actions_.
    BindHud();
    manager.StartBattleClock();
    Analytics::RegisterEvent("Battle_BeforeZoomIn");
    // Props are placed only in raids against an opponent; a test of the player's own defences
    // leaves them out.
    if (!args_.self) {
        if (PlaceObjectDirector* props = manager.PlaceablesDirector.Get()) props->Place(manager.GetPlayerMMR());
    }
    if (platform::Camera* camera = platform::Camera::Main()) {
        camera_ = camera->GetGameObject();
        // CloseFight moves the camera back to this position, so it is taken before the constraint
        // starts pulling the camera towards the hero.
        cameraPosition_ = camera->GetTransform()->Position();
        platform::DOFieldOfView(camera, 15.0f, 4.0f);
        if (auto* constraint = camera->GetGameObject()->GetComponent<platform::PositionConstraint>()) {
            while (constraint->SourceCount() > 0) constraint->RemoveSource(0);
            // The hero becomes the single source at full weight, while the constraint's own weight
            // starts at 0 and is tweened to 1 over 4 seconds. The camera therefore glides to the
            // hero; with the weight at 1 from the start it would jump there.
            constraint->AddSource({platform::Ref<platform::Transform>(heroView_->GetTransform()), 1.0f});
            constraint->SetConstraintActive(true);
            constraint->SetWeight(0.0f);
            // The tween can still be running when the camera object is gone, so its callbacks hold
            // a Ref and test it on each call.
            platform::Ref<platform::PositionConstraint> weighted(constraint);
            platform::DOTween::To<float>(
                [weighted] { return weighted ? weighted->Weight() : 0.0f; },
                [weighted](float w) {
                    if (weighted) weighted->SetWeight(w);
                },
                1.0f, 4.0f);
        }
    }
    // Read before the tween below changes the hero's height, so the portal opens at the spawn
    // point itself.
    const Vector3 heroPosition = heroView_->GetTransform()->Position();
    if (manager.PortalEffect) {
        if (GameObject* portal = platform::Instantiate(*manager.PortalEffect, heroPosition, IDENTITY)) {
            portal_ = portal;
            portal->GetTransform()->SetLocalScale(Vector3(0.1f));
            platform::DOScale(portal->GetTransform(), 1.0f, 2.0f);
        }
    }
    heroView_->SetActive(true);
    // The move takes 1.9 seconds, just inside the 2-second wait below, so it is over before the
    // controller is unfrozen and the player can steer against it.
    platform::DOMoveY(heroView_->GetTransform(), 0.09f, 1.9f);
    if (auto* collector = heroView_->GetComponentInChildren<EnemyDropHandler>(true)) {
        // The raid owns this subscription, so capturing a shared_ptr in the callback would make a
        // cycle and the raid would never be freed. The other callbacks capture a weak pointer for
        // the same reason, or because the HUD or a picker may call after the raid is gone.
        std::weak_ptr<Raid> weak = weak_from_this();
        dropSubscription_ = collector->OnDropCollected().Subscribe([weak](EnemyDrop* drop) {
            auto raid = weak.lock();
            if (raid && drop) raid->DropCollected(static_cast<int>(drop->Type), drop->Amount());
        });
    }
    if (IsometricCharacterController* controller = controller_.Get()) controller->Freeze();
    co_await platform::WaitForSeconds(2.0f);

    // 6. Controls.
    if (IsometricCharacterController* controller = controller_.Get()) controller->Unfreeze();
    // The virtual controls stay requested for as long as controlsLock_ holds this value.
    // CloseFight and GiveTheBaseBack both reset it, so neither way out leaves the controls
    // showing.
    if (InputManager* input = InputManager::Instance()) controlsLock_.emplace(input->IngameVirtualControlsShown.Take());
    co_await platform::WaitForSeconds(2.0f);

    // 7. The fight begins.
    StartFight();
}

// Fixes this raid's encounters before the fight. The handler reports through two routes: boss
// encounters come back to OnBossEncounter, which spawns the enemies, and the OnSpecialEncounter
// event is passed on to the manager.
void Raid::ChooseEncounters() {
    BattleManager& manager = *manager_.Get();
    const std::vector<BaseSpecialEncounter*> triggered = manager.GetTriggeredSpecialEncounters();
    // The raids since each encounter last triggered, counted once per raid.
    manager.IncrementGamesSinceSpecialEncounter(triggered);
    // The type is looked up once and stored beside its encounter, so CloseFight checks the boss
    // kills against the same type that the handler was given.
    for (BaseSpecialEncounter* encounter : triggered) encounters_.emplace_back(encounter, &manager.GetEncounterType(*encounter));
    std::weak_ptr<Raid> weak = weak_from_this();
    encounterHandler_ = std::make_unique<SpecialEncounterHandler>(
        manager._encounterStartNormTime, encounters_, [weak](BossEncounter& encounter, BossEncounterType& type) {
            if (auto raid = weak.lock()) raid->OnBossEncounter(encounter, type);
        });
    platform::Ref<BattleManager> owner = manager_;
    encounterSubscriptions_.push_back(encounterHandler_->OnSpecialEncounter.Subscribe(
        [owner](BaseSpecialEncounter& encounter, SpecialEncounterType& type) {
            if (BattleManager* m = owner.Get()) m->OnSpecialEncounter(encounter, type);
        }));
}

// Spawns the boss wave and counts its defeats. Each enemy is registered with the manager, scaled
// to the player's MMR and given a defeat listener that leads to OnKilled. The listeners sit in
// encounterSubscriptions_ and end with the fight.
void Raid::OnBossEncounter(BossEncounter& encounter, BossEncounterType& type) {
    BattleManager& manager = *manager_.Get();
    // Set to zero before the first enemy exists, so every defeat reported to OnKilled is counted
    // from the start of this wave.
    manager._bossEnemiesKilled[&encounter] = 0;
    for (const EnemySpawnParams& entry : type.EnemiesToSpawn()) {
        const std::vector<Vector3> positions = CloseToPlayerPositions(entry.Amount);
        for (Enemy* enemy : entry.Spawn(positions)) {
            manager.AddEnemy(*enemy);
            enemy->UpgradeByMMR(manager.GetPlayerMMR(), manager.EnemyMaxHpUpgrade());
            std::weak_ptr<Raid> weak = weak_from_this();
            BaseSpecialEncounter* which = &encounter;
            BossEncounterType* kind = &type;
            encounterSubscriptions_.push_back(BattleManager::ListenToDefeat(*enemy, [weak, which, kind] {
                if (auto raid = weak.lock()) raid->OnKilled(*which, *kind);
            }));
        }
    }
}

void Raid::OnKilled(BaseSpecialEncounter& encounter, BossEncounterType& type) {
    BattleManager& manager = *manager_.Get();
    const int kills = ++manager._bossEnemiesKilled[&encounter];
    // The test is for equality, so the encounter is reported cleared once, at the defeat that
    // reaches the total. With a total of 3, the first and second kills report nothing, the third
    // does, and a later count of 4 would not report again.
    if (kills == type.TotalEnemies()) manager.OnSpecialEncounterCleared(encounter, type);
}

// Looks for a walkable point within 100 units of the hero, once per requested position, starting
// from the hero's own position each time. A failed lookup adds nothing, so the list may be shorter
// than count, and it is empty when the hero is gone.
std::vector<Vector3> Raid::CloseToPlayerPositions(int count) const {
    std::vector<Vector3> positions;
    const GameObject* hero = heroView_.Get();
    if (!hero) return positions;
    for (int i = 0; i < count; ++i) {
        platform::NavMeshHit hit;
        if (platform::NavMesh::SamplePosition(hero->GetTransform()->Position(), hit, 100.0f, platform::NavMesh::ALL_AREAS)) {
            positions.push_back(hit.Position);
        }
    }
    return positions;
}

// Depends on the opponent's barracks, the block's slot count and the battle time, so it can run
// only after GenerateBot has succeeded.
void Raid::BuildSchedules() {
    const BattleManager& manager = *manager_.Get();
    schedules_ = RunSpawnSteps::GetSpawnSteps(bot_->Barracks, block_->Slots().size(), manager.BattleTime());
}

void Raid::PlaceHero() {
    BattleManager& manager = *manager_.Get();
    CharacterInstance* avatar = args_.avatar.get();
    if (!avatar) Fail("the raid has no avatar for the hero");
    // A view the avatar already has is reused; a new one is made only when there is none.
    if (!avatar->View()) avatar->CreateView(nullptr);
    CharacterView* view = avatar->View();
    if (!view) Fail("the avatar's character has no hero view template");
    GameObject* hero = view->GetGameObject();
    // Stored before the checks that follow, so that if one of them fails GiveTheBaseBack can find
    // the hero and destroy it.
    heroView_ = hero;
    actions_ = hero->GetComponentInChildren<PlayerActions>(true);
    if (!actions_) Fail("the hero view '" + hero->Name() + "' has no PlayerActions");

    const auto points = block_->PlayerSpawnPoints();
    Vector3 position = BattleManager::DEFAULT_HERO_POSITION;
    // A block without player spawn points is still playable: the hero then starts at
    // DEFAULT_HERO_POSITION.
    if (!points.empty()) {
        position = points[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(points.size())))]
                       ->GetTransform()
                       ->Position();
    }
    hero->GetTransform()->SetPosition(position);
    heroHealth_ = hero->GetComponentInChildren<Damagable>(true);
    if (!heroHealth_) Fail("the hero view '" + hero->Name() + "' has no Damagable");
    controller_ = hero->GetComponentInChildren<IsometricCharacterController>(true);

    // Upgrades: the permanent ones, then the temporary ones of this raid.
    allUpgrades_ = platform::Resources::LoadAll<Upgrade>("Upgrades/Player");
    // Kept apart from the combined list because level-ups offer only these, and because their
    // picks are reset when the raid ends or is called off.
    tempUpgrades_ = platform::Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp");
    allUpgrades_.insert(allUpgrades_.end(), tempUpgrades_.begin(), tempUpgrades_.end());
    upgradeables_ = UpgradeExt::GetAllUpgradeables(*hero);
    // The view may be a reused one, so earlier upgrade effects are taken off before the current
    // amounts are applied; otherwise they could be added twice.
    ResetUpgrades();
    ApplyUpgrades();
    const int mmr = manager.GetPlayerMMR();
    if (BattleManager::IsInTutorialGame(mmr)) {
        for (const UpgradeParam& row : manager._tutorialUpgrades) {
            if (!row.Upgrade) continue;
            // A tutorial row counts only if its upgrade was loaded above. Rows naming another
            // upgrade are skipped and do not fail the raid.
            if (std::find(allUpgrades_.begin(), allUpgrades_.end(), row.Upgrade) == allUpgrades_.end()) continue;
            PickAndApplyUpgrade(*row.Upgrade, row.Amount);
        }
    }

    goldCollected_ = 0;
    xpCollected_ = 0;
    enemiesKilled_ = 0;
    std::weak_ptr<Raid> weak = weak_from_this();
    killSubscription_ = manager.OnEnemyKilled.Subscribe([weak](Enemy*) {
        if (auto raid = weak.lock()) raid->enemiesKilled_ += 1;
    });
}

void Raid::BindHud() {
    BattleManager& manager = *manager_.Get();
    unlockedAbilities_ = 0;
    flee_ = false;
    // The level steps are prepared before the early returns below, so level-ups work even when
    // there is no HUD. MoveNext has to be called once before Current is read; if it returns false
    // at once, the raid has no levels.
    levelSteps_.emplace(manager._levelUpSteps);
    levelStepsDone_ = !levelSteps_->MoveNext();
    lastLevelXp_ = 0;
    if (!manager.RaidUIView) return;
    GameObject* hudObject = platform::Instantiate(*manager.RaidUIView);
    RaidUIView* hud = hudObject ? hudObject->GetComponent<RaidUIView>() : nullptr;
    if (!hud) return;
    hud_ = hud;
    std::weak_ptr<Raid> weak = weak_from_this();
    platform::Ref<BattleManager> owner = manager_;
    auto health = heroHealth_;
    RaidUIView::Getters getters;
    getters.gatheredResourcesNorm = [weak] {
        auto raid = weak.lock();
        return raid ? raid->ResourceLootSuccessNorm() : 0.0f;
    };
    getters.extraGold = [owner] { return owner ? owner->ExtraGold() : 0; };
    getters.battleProgress = [owner] { return owner ? owner->CurrentBattleProgress() : 0.0f; };
    getters.normalizedPlayerHP = [health] {
        // A missing hero or a maximum of 0 gives an empty bar and avoids a division by zero.
        const Damagable* d = health.Get();
        return d && d->MaxHP > 0 ? d->CurrentHP / d->MaxHP : 0.0f;
    };
    getters.normalizedPlayerShield = [health] {
        const Damagable* d = health.Get();
        // -1 tells the HUD that no shield is running, which differs from 0, a shield that has just
        // run out. While the hero is invulnerable the value is the share of time left: 2 of 5
        // seconds gives 0.4.
        if (!d || !d->IsInvulnerable.Locked().Value() || d->MaxShieldTime <= 0) return -1.0f;
        return d->RemainingShieldTime / d->MaxShieldTime;
    };
    getters.maxPlayerHP = [health] {
        const Damagable* d = health.Get();
        return d ? d->MaxHP : 0.0f;
    };
    getters.currentXp = [weak] {
        auto raid = weak.lock();
        return raid ? raid->CurrentXp() : 0;
    };
    getters.nextLevelXp = [weak] {
        auto raid = weak.lock();
        return raid ? raid->NextLevelXp() : 0;
    };
    if (UnlockedAbilitiesIndicators* indicators = hud->Indicators()) {
        std::vector<UnlockedAbilitiesIndicators::AbilityAction> initial;
        for (AbilityModel* ability : manager._initialActions) {
            if (ability) initial.emplace_back(ability, actions_ ? actions_->GetAction(ability->Action) : nullptr);
        }
        indicators->Init(manager._maxExtraAbilities, initial);
    }
    // The double cast cuts the battle time down to whole seconds, so 92.7 is handed over as 92.
    hud->Initialize(*bot_, std::move(getters), static_cast<float>(static_cast<int>(manager.BattleTime())),
                    bot_->AvailableResources, [weak] {
                        if (auto raid = weak.lock()) raid->SetFlee();
                    });
}

void Raid::StartFight() {
    BattleManager& manager = *manager_.Get();
    if (GameObject* portal = portal_.Get()) {
        // The portal shrinks for 1 second and is destroyed after 1.2, so the tween ends before its
        // target disappears.
        platform::DOScale(portal->GetTransform(), 0.0f, 1.0f);
        platform::Destroy(portal, 1.2f);
    }
    // Spawn times count from this moment. StartBattleClock was called earlier, before the two
    // 2-second waits of SetUp, so spawning and the battle clock do not share a starting point.
    spawnStartTime_ = platform::Time::GetTime();
    recording_.emplace(300);
    // A stored level the renderer no longer has is taken as the nearest one it has.
    const int levels = std::max(1, platform::QualitySettings::LevelCount());
    // With 3 levels a stored 5 becomes 2, and a negative value becomes 0. Taking at least one
    // level keeps the upper bound from falling below 0, for which std::clamp is undefined.
    const int stored = std::clamp(manager.LastGameQualitySettings().Value(), 0, levels - 1);
    platform::QualitySettings::SetQualityLevel(stored, manager.GetAutoQuality().ApplyExpensiveQualityChanges);
    manager.GetAutoQuality().Init();
    // Opens the gate for drops, level-ups and picks. Anything collected during the zoom-in, before
    // this line, is ignored by DropCollected.
    inFight_ = true;
}

// Runs one pass per frame until time is up, the player flees, or the hero is dead or gone. It only
// decides that the fight is over; CloseFight works out how it ended.
platform::Routine Raid::Fight() {
    BattleManager& manager = *manager_.Get();
    const std::string arena = block_->Model() ? block_->Model()->ScenePath : std::string();
    bool first = true;
    while (true) {
        // On the first pass no frame of the fight has gone by yet, so there is nothing to record
        // or to judge the quality by.
        if (!first) {
            manager.SnapFPS(*recording_, arena);
            manager.GetAutoQuality().CheckQuality();
        }
        first = false;
        if (manager.TimeOver()) break;
        const Damagable* health = heroHealth_.Get();
        if (flee_ || !health || health->CurrentHP <= 0) break;
        // Nothing new appears in the last second. In a 90-second battle, spawns and encounters
        // stop at 89 while the loop goes on to the end.
        if (manager.ElapsedBattleTime() < manager.BattleTime() - 1) {
            const float now = platform::Time::GetTime();
            RunSpawnSteps::SpawnDue(schedules_, now - spawnStartTime_,
                                    [this](BarracksOccupierInstance& barracks) { SpawnEnemyFor(barracks); });
            if (encounterHandler_) encounterHandler_->Handle();
        }
        co_await platform::WaitForNextFrame{};
    }
}

void Raid::SpawnEnemyFor(BarracksOccupierInstance& barracks) {
    BattleManager& manager = *manager_.Get();
    Vector3 p{0.0f};
    if (SlotOccupierView* view = barracks.View()) {
        // A view's BasePositioner takes precedence over its own transform. Without any view the
        // spawn is centred on the world origin.
        platform::Transform* point = view->BasePositioner ? view->BasePositioner.Get() : view->GetTransform();
        p = point->Position();
    }
    const float radius = barracks.BarrackModel() ? barracks.BarrackModel()->BarrackSpawnRadius : 0.0f;
    const platform::Vector2 u1 = platform::Random::InsideUnitCircle();
    const platform::Vector2 u2 = platform::Random::InsideUnitCircle();
    // The x and z offsets come from two separate draws, so each stays within the radius but their
    // combined distance can exceed it. With radius 2 and draws of 0.9 and 0.9 the enemy appears
    // 1.8 away on both axes, about 2.5 in all. The height is fixed at 0.
    const Vector3 position{p.x + radius * u1.x, 0.0f, p.z + radius * u2.y};
    if (manager.SpawnEffectPrefab) SpawnEffect::Create(*manager.SpawnEffectPrefab, position, barracks.BarrackModel());
    GameObject* spawned = barracks.Spawn(position);
    Enemy* enemy = spawned ? spawned->GetComponent<Enemy>() : nullptr;
    if (!enemy) return;
    manager.AddEnemy(*enemy);
    enemy->UpgradeByMMR(manager.GetPlayerMMR(), manager.EnemyMaxHpUpgrade());
}

// ---- Level-ups -------------------------------------------------------------------------------

void Raid::ResetUpgrades() { UpgradeExt::Reset(upgradeables_); }

// Brings every target up to the amounts the upgrades already hold, unlike PickAndApplyUpgrade,
// which adds new picks.
void Raid::ApplyUpgrades() {
    for (IUpgradable_Old* target : upgradeables_) {
        for (const Upgrade* upgrade : allUpgrades_) UpgradeExt::UpgradeWithAmount(*target, *upgrade);
    }
}

void Raid::PickAndApplyUpgrade(Upgrade& upgrade, int amount) {
    // The picks are recorded on the upgrade first, then each target is raised one step per pick.
    // An amount of 2 with 3 targets makes 2 picks and 6 calls of Upgrade.
    for (int i = 0; i < amount; ++i) upgrade.PickUpgrade();
    for (int i = 0; i < amount; ++i) {
        for (IUpgradable_Old* target : upgradeables_) UpgradeExt::Upgrade(*target, upgrade);
    }
}

int Raid::NextLevelXp() const {
    if (!levelSteps_ || levelStepsDone_) return 0;
    // Steps are totals of XP, while this returns the XP needed within the current level. With
    // steps of 100 and 250, it gives 100 at first and 150 after the first level. 0 means no level
    // is left.
    return levelSteps_->Current() - lastLevelXp_;
}

void Raid::DropCollected(int type, int amount) {
    if (!inFight_) return;
    // Type 1 is XP and type 0 is gold; other types change nothing here. Only XP can lead to a
    // level-up.
    if (type == 1) {
        xpCollected_ += amount;
        CheckForUpgradeAvailable();
    } else if (type == 0) {
        goldCollected_ += amount;
    }
}

void Raid::CheckForUpgradeAvailable() {
    // One choice is open at a time. XP gathered meanwhile still counts, because Completed calls
    // this method again. With steps of 10 and 30 and a jump to 35 XP, the first choice opens for
    // 10, and closing it opens the second for 30.
    if (!inFight_ || choosing_ || !levelSteps_ || levelStepsDone_) return;
    if (xpCollected_ < levelSteps_->Current()) return;
    // Has to be read before MoveNext, which replaces the current step. NextLevelXp subtracts this
    // value.
    lastLevelXp_ = levelSteps_->Current();
    levelStepsDone_ = !levelSteps_->MoveNext();
    ChooseUpgrade();
}

void Raid::ChooseUpgrade() {
    BattleManager& manager = *manager_.Get();
    std::vector<Upgrade*> options;
    for (Upgrade* upgrade : tempUpgrades_) {
        if (!upgrade->CanUpgrade()) continue;
        // Once the raid has unlocked its limit of extra abilities, upgrades that unlock another
        // are no longer offered, while the remaining ones still are.
        if (unlockedAbilities_ >= manager._maxExtraAbilities && UpgradeExt::IsUnlock(*upgrade)) continue;
        options.push_back(upgrade);
    }
    UpgradeCardPicker* picker = manager._upgradeCardPickerInstance.Get();
    if (!picker && manager.UpgradeCardPicker) {
        picker = platform::InstantiateAs<quillon::UpgradeCardPicker>(*manager.UpgradeCardPicker);
        if (picker) {
            // The picker is kept by the manager and survives scene loads, so a later raid reuses
            // it and does not create a second one.
            platform::DontDestroyOnLoad(picker->GetGameObject());
            manager._upgradeCardPickerInstance = picker;
        }
    }
    // Completed may come straight back here for the next level. That recursion ends because each
    // level has already moved levelSteps_ on before its choice begins.
    if (!picker) {
        // Without a picker a level passes with no choice.
        Completed();
        return;
    }
    std::weak_ptr<Raid> weak = weak_from_this();
    // Set before Show, so that if a callback reaches Completed while Show is still running, the
    // flag it clears is not set again afterwards.
    choosing_ = true;
    const bool shown = picker->Show(
        options,
        [weak](Upgrade& upgrade) {
            if (auto raid = weak.lock()) raid->Picked(upgrade);
        },
        [weak] {
            if (auto raid = weak.lock()) raid->Completed();
        });
    if (!shown) Completed();
}

void Raid::Picked(Upgrade& upgrade) {
    // A pick that arrives after CloseFight has begun is dropped, since the upgrades are being
    // reset at that point.
    if (!inFight_) return;
    PickAndApplyUpgrade(upgrade, 1);
    if (!UpgradeExt::IsUnlock(upgrade)) return;
    auto* ability = dynamic_cast<AbilityModel*>(upgrade.AssociatedAbility);
    if (RaidUIView* hud = hud_.Get()) {
        if (UnlockedAbilitiesIndicators* indicators = hud->Indicators()) {
            PlayerActionMB* action = ability && actions_ ? actions_->GetAction(ability->Action) : nullptr;
            indicators->PopulateUnlock(ability, action);
        }
    }
    // Counted even when there is no HUD to show the ability, because ChooseUpgrade relies on this
    // number for its limit.
    unlockedAbilities_ += 1;
}

void Raid::Completed() {
    // Cleared first; CheckForUpgradeAvailable would otherwise return at once and a level already
    // earned would wait for the next XP drop.
    choosing_ = false;
    CheckForUpgradeAvailable();
}

float Raid::ResourceLootSuccessNorm() const {
    return RaidEndRules::ResourceLootSuccessNorm(static_cast<float>(goldCollected_), static_cast<int>(enemiesKilled_));
}

// ---- The raid end ----------------------------------------------------------------------------

std::array<float, 3> Raid::StarThresholds() const {
    const BattleManager* manager = manager_.Get();
    // Read from the HUD template and not from the raid's own HUD, because CloseFight has already
    // let go of that one when it counts the stars.
    const RaidUIView* hud = manager && manager->RaidUIView ? manager->RaidUIView->GetComponent<RaidUIView>() : nullptr;
    if (!hud) return {0.3f, 0.6f, 1.0f};
    return {hud->StarRating1, hud->StarRating2, hud->StarRating3};
}

void Raid::ReleaseFightSubscriptions() {
    // Resetting an empty subscription does nothing, so this may run more than once: at the end of
    // the fight, after a failed set-up and again in the destructor.
    dropSubscription_.reset();
    killSubscription_.reset();
    encounterSubscriptions_.clear();
}

void Raid::CloseFight() {
    BattleManager& manager = *manager_.Get();
    // Comes first because closing the picker may call back into the raid; with the flag down,
    // Picked and CheckForUpgradeAvailable return without effect.
    inFight_ = false;
    // Drops and level-ups after the fight reach nobody; an open choice closes unpicked.
    dropSubscription_.reset();
    if (UpgradeCardPicker* picker = manager._upgradeCardPickerInstance.Get()) picker->Close();
    choosing_ = false;

    // 1-3. Quality, enemies, upgrades.
    manager.LastGameQualitySettings().SetValue(platform::QualitySettings::GetQualityLevel());
    manager.KillAllEnemies();
    // The targets were gathered from the hero's object, so they have to be reset before the hero
    // is destroyed below.
    ResetUpgrades();
    levelSteps_.reset();
    // These are loaded assets that outlast the raid. Without the reset, this raid's picks would
    // still count in the next one.
    for (Upgrade* upgrade : tempUpgrades_) upgrade->Reset();

    // 4-6. Victory.
    const Damagable* health = heroHealth_.Get();
    // Copied now because the hero is destroyed further down, while the end screen and the
    // analytics still need both values. A missing hero counts as 0.
    const float hp = health ? health->CurrentHP : 0.0f;
    const float maxHp = health ? health->MaxHP : 0.0f;
    victory_ = RaidEndRules::IsVictory(hp, manager.TimeOver(), flee_);

    if (victory_ && !platform::FindObjectsOfType<EnemyDrop>().empty()) {
        if (RaidUIView* hud = hud_.Get()) {
            if (GameObject* notice = hud->collectCoins.Get()) notice->SetActive(true);
            hud->UpdateTime(0);
        }
        if (IsometricCharacterController* controller = controller_.Get()) controller->Haste();
    }

    // 7. Clean-up of the fight.
    if (RaidUIView* hud = hud_.Get()) platform::Destroy(hud->GetGameObject());
    hud_ = nullptr;
    if (GameObject* hero = heroView_.Get()) platform::Destroy(hero);
    controlsLock_.reset();
    // The constraint is emptied and switched off before the move starts; left active, it would
    // keep working on the position that the tween sets.
    if (GameObject* camera = camera_.Get()) {
        if (auto* constraint = camera->GetComponent<platform::PositionConstraint>()) {
            while (constraint->SourceCount() > 0) constraint->RemoveSource(0);
            constraint->SetWeight(0.0f);
            constraint->SetConstraintActive(false);
        }
        platform::DOMove(camera->GetTransform(), cameraPosition_, 2.0f);
    }
    DestroyCoins();

    // 8-11. Stars, rewards, MMR.
    Analytics::RegisterEvent("Battle_EndScreen");
    const float damage = manager.CurrentBattleProgress();
    stars_ = RaidEndRules::Stars(damage, StarThresholds());
    // Only worked out here. The resources reach the player in PayRewards, once the end screen has
    // been left.
    rewards_ = RaidEndRules::Rewards(bot_->AvailableResources, ResourceLootSuccessNorm(), manager.ExtraGold());
    // A star count without an entry in MMRPerStars leaves the MMR unchanged.
    mmrChange_ = RaidEndRules::MmrForStars(manager.MMRPerStars, stars_).value_or(0);

    // 12-13. The end screen.
    std::weak_ptr<Raid> weak = weak_from_this();
    // This callback and the next one both ask ClaimLeave first, so whichever button is pressed
    // first decides and the other does nothing. The started task keeps the raid alive by itself,
    // which is why its result can be dropped.
    auto back = [weak] {
        if (auto raid = weak.lock()) {
            if (!raid->ClaimLeave()) return;
            raid->EndBattle().Forget();
            DestroyCoins();
        }
    };
    if (args_.self) {
        if (manager.EndTestDefenses) {
            if (GameObject* screen = platform::Instantiate(*manager.EndTestDefenses)) {
                endScreen_ = screen;
                if (auto* view = screen->GetComponent<EndTestDefensesUIView>()) view->Populate(back, stars_, victory_, damage);
            }
        }
    } else {
        GameObject* screen = manager.RaidEnd ? platform::Instantiate(*manager.RaidEnd) : nullptr;
        endScreen_ = screen;
        // MMR is applied as soon as the raid closes, not when the player leaves the screen as the
        // resources are. A test of the player's own defences takes the other branch and does not
        // change it.
        manager.AddMMR(mmrChange_);
        auto next = [weak] {
            if (auto raid = weak.lock()) {
                if (!raid->ClaimLeave()) return;
                raid->RaidOn().Forget();
                DestroyCoins();
            }
        };
        if (EndRaidUIView* view = screen ? screen->GetComponent<EndRaidUIView>() : nullptr) {
            Player* player = CurrentPlayer();
            // The end screen shows the player's first avatar, and falls back to the one that
            // fought when the player has none.
            std::shared_ptr<CharacterInstance> first =
                player && !player->Avatars().empty() ? player->Avatars().front() : args_.avatar;
            std::vector<BossEncounterType*> bossesWon;
            bool encounteredBosses = false;
            for (const auto& [encounter, type] : encounters_) {
                auto* boss = dynamic_cast<BossEncounterType*>(type);
                if (!boss) continue;
                // Set for any boss encounter drawn during set-up; bossesWon holds only those whose
                // enemies were all killed.
                encounteredBosses = true;
                if (manager.HasKilledAllForEncounter(*encounter, *boss)) bossesWon.push_back(boss);
            }
            // Hit points are cut to a whole number and kept from going negative: 37.8 is shown as
            // 37 and -4 as 0.
            view->Populate(first.get(), back, next, stars_, victory_, damage,
                           std::max(0, static_cast<int>(std::trunc(hp))), maxHp > 0 ? hp / maxHp : 0.0f, rewards_,
                           mmrChange_, bossesWon, encounteredBosses);
        }
    }

    // 14-15. Streak and the raid-end events.
    BattleManager::CalculateStreak(victory_);
    // No events are sent when no frame was recorded, as when the fight ends on its first pass. The
    // streak has been updated just above, so the winstreak value already includes this raid.
    if (recording_ && recording_->ElapsedFrames() >= 1) {
        const std::string state = RaidEndRules::State(victory_, flee_);
        Analytics::Parameters parameters;
        parameters["state"] = state;
        parameters["self"] = args_.self;
        parameters["flee"] = flee_;
        parameters["time_play"] = manager.ElapsedBattleTime();
        parameters["gold"] = rewards_.empty() ? 0.0f : rewards_.front().Amount;
        parameters["mmr"] = static_cast<float>(manager.GetPlayerMMR());
        parameters["mmr_change"] = mmrChange_;
        parameters["stars"] = stars_;
        parameters["remaining_hp"] = maxHp > 0 ? hp / maxHp : 0.0f;
        parameters["winstreak"] = BattleManager::OutcomeStreak();
        const double seconds = recording_->ElapsedTime();
        // For example, 1800 frames in 30 seconds give 60. A recording without any elapsed time
        // gives 0 and avoids a division by zero.
        parameters["avg_fps"] = seconds > 0 ? static_cast<double>(recording_->ElapsedFrames()) / seconds : 0.0;
        parameters["min_10percentage_fps"] = recording_->Min10Percentage();
        // The event name carries the result and the stars, while the second event has a fixed
        // name. The parameters are moved into the second, so this one has to be sent first.
        Analytics::RegisterThirdPartyEvent(platform::Format("Battle_{0}_{1}", state, stars_), parameters,
                                           Analytics::Platforms::Attribution | Analytics::Platforms::EventAnalytics);
        Analytics::RegisterThirdPartyEvent("BattleEnded", std::move(parameters), Analytics::Platforms::ServiceAnalytics);
    }
    ReleaseFightSubscriptions();
    // Allows PayRewards to pay. A raid called off during set-up does not get this far and so earns
    // nothing.
    ended_ = true;
}

bool Raid::ClaimLeave() {
    // Makes leaving a one-time action: the first call returns true and turns the screen's buttons
    // off, later ones return false.
    if (left_) return false;
    left_ = true;
    if (GameObject* screen = endScreen_.Get()) {
        if (auto* view = screen->GetComponent<EndRaidUIView>()) view->SetInteractable(false);
        if (auto* view = screen->GetComponent<EndTestDefensesUIView>()) view->SetInteractable(false);
    }
    return true;
}

platform::Task<> Raid::LeaveEndScreen() {
    // Holds the raid until this coroutine ends, because the caller drops the task and may hold no
    // other reference.
    auto keep = shared_from_this();
    BattleManager* manager = manager_.Get();
    if (block_) co_await block_->Dispose();
    if (manager && PlayTimeline(director_.Get(), manager->SceneTransitionTo)) {
        // Checked again each frame through the Ref, so the wait also ends if the director
        // disappears in the meantime.
        while (director_ && director_->IsGraphValid() && director_->State() == platform::PlayState::Playing) {
            co_await platform::Task<>::Yield();
        }
    }
    // Removed after the covering timeline has finished and before the next one uncovers the view,
    // so the player does not see the screen vanish.
    if (GameObject* screen = endScreen_.Get()) platform::Destroy(screen);
    if (manager) PlayTimeline(director_.Get(), manager->SceneTransitionFrom);
    if (GameObject* transition = transition_.Get()) platform::Destroy(transition, 2.0f);
    PayRewards();
}

void Raid::PayRewards() {
    if (!ended_ || rewardsPaid_) return;
    // Marked before anything is added, so a second call cannot pay twice. Without a current player
    // the rewards are dropped, not kept for later.
    rewardsPaid_ = true;
    Player* player = CurrentPlayer();
    if (!player) return;
    for (const ResourceAmountTuple& reward : rewards_) {
        if (reward.Resource) player->Economy().AddResource(reward.Resource, reward.Amount);
    }
}

platform::Task<> Raid::EndBattle() {
    auto keep = shared_from_this();
    // The rewards are paid inside this call, so they are already in the player's economy when Save
    // runs below.
    co_await LeaveEndScreen();
    if (GameManager* game = Manager()) {
        game->StarsAdded.Report(stars_);
        game->LoadBase();
        // The raid's rewards, MMR and streak are in the record from now on.
        game->Save();
    }
}

platform::Task<> Raid::RaidOn() {
    auto keep = shared_from_this();
    // Leaves the screen and pays in the same way as EndBattle, but goes on to the next battle
    // without loading the base.
    co_await LeaveEndScreen();
    if (GameManager* game = Manager()) game->BattleBot();
}

void Raid::DestroyCoins() {
    // Runs when the raid closes and again when the end screen is left, so drops that appear in
    // between are removed too.
    for (EnemyDrop* drop : platform::FindObjectsOfType<EnemyDrop>(true)) platform::Destroy(drop->GetGameObject());
}

// ---- A set-up that fails gives the player the base back ----------------------------------------

platform::Routine Raid::GiveTheBaseBack(std::exception_ptr failure) {
    std::string reason = platform::DescribeException(failure);
    Log::Error("The raid could not be set up: " + reason +
               ". The raid is called off: the base is loaded again and the raid cost is given back. Fix the raid "
               "content named above.");
    ReleaseFightSubscriptions();
    inFight_ = false;
    // Set-up may have stopped at any step, so each object is tested before it is removed; what was
    // not made yet is skipped.
    if (GameObject* card = startCard_ ? startCard_->GetGameObject() : nullptr) platform::Destroy(card);
    if (RaidUIView* hud = hud_.Get()) platform::Destroy(hud->GetGameObject());
    if (GameObject* hero = heroView_.Get()) platform::Destroy(hero);
    controlsLock_.reset();
    if (BattleManager* manager = manager_.Get()) manager->KillAllEnemies();
    for (Upgrade* upgrade : tempUpgrades_) upgrade->Reset();
    if (GameObject* transition = transition_.Get()) platform::Destroy(transition);
    transition_ = nullptr;
    director_ = nullptr;
    // Marks the raid as already left: ClaimLeave will refuse any later call, and the destructor
    // leaves the block to the disposal below.
    left_ = true;
    if (block_) co_await block_->Dispose();
    // The refund applies only when a cost with a resource was paid; a raid that cost nothing gives
    // nothing back.
    if (args_.paidCost && args_.paidCost->Resource) {
        if (Player* player = CurrentPlayer()) player->Economy().AddResource(args_.paidCost->Resource, args_.paidCost->Amount);
    }
    if (GameManager* game = Manager()) game->LoadBase();
}

}  // namespace quillon
