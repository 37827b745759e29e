/*
 * Picks a barracks ahead of time, then on each cast marks several spots and starts one delayed
 * routine per spot. Each routine checks the barracks and the raid again, spawns a troop, converts
 * it through TeamExt and records it in the list that OnDestroy clears. The cast ends by choosing
 * the barracks for the next one. Amount upgrades are tracked apart from the total so that Reset
 * can take them off again.
 */
#include "combat/allies/SummonAbility.h"

#include <algorithm>
#include <cmath>

#include "base/buildings/BarracksOccupierInstance.h"
#include "combat/abilities/UpgradeConsts.h"
#include "combat/allies/SpawnEffect.h"
#include "combat/allies/TeamExt.h"
#include "combat/enemies/Enemy.h"
#include "core/model/GameState.h"
#include "core/session/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/object/GameObject.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

namespace {
using platform::Vector3;
}  // namespace

// Replaceable condition that Spawn asks after its delay; having no game manager counts as no raid.
std::function<bool()> SummonAbility::RaidRunning = [] {
    GameManager* manager = GameManager::Instance();
    return manager && manager->IsInBattle();
};

void SummonAbility::Reflect(platform::Reflection<SummonAbility>& r) {
    r.Base<UpgradeableAttack>()
        .Field("Tint", &SummonAbility::Tint)
        .Field("SummonMaxOffset", &SummonAbility::SummonMaxOffset)
        .Field("OnNextChosen", &SummonAbility::OnNextChosen)
        .Field("SpawnEffectPrefab", &SummonAbility::SpawnEffectPrefab)
        .Field("_summonAmount", &SummonAbility::_summonAmount)
        .Method("Activate", &SummonAbility::Activate)
        .Method("Choose", &SummonAbility::Choose);
}

void SummonAbility::Start() { Choose(); }

void SummonAbility::Choose() {
    Player* player = GameState::CurrentPlayer();
    if (!player) return;
    ChooseFrom(player->BarrackInstances());
}

void SummonAbility::ChooseFrom(const std::vector<SlotOccupierInstance*>& barracks) {
    std::vector<BarracksOccupierInstance*> usable;
    for (SlotOccupierInstance* building : barracks) {
        if (auto* b = dynamic_cast<BarracksOccupierInstance*>(building)) usable.push_back(b);
    }
    // With no barracks to choose from, the earlier choice stays and OnNextChosen is not raised.
    if (usable.empty()) return;
    BarracksOccupierInstance* chosen = ExtensionMethods::ChooseRandom(usable);
    _barrack = std::dynamic_pointer_cast<BarracksOccupierInstance>(chosen->shared_from_this());
    const BarracksOccupierModel* model = chosen->BarrackModel();
    // A barracks without troops can still be chosen; listeners then receive null.
    NextSummon = model && !model->Enemies.empty() ? model->Enemies.front() : nullptr;
    OnNextChosen.Invoke(NextSummon ? NextSummon->GetComponent<Enemy>() : nullptr);
}

Vector3 SummonAbility::SummonSpot() const {
    // Two independent draws: x from the first point, z from the second.
    const platform::Vector2 first = platform::Random::InsideUnitCircle();
    const platform::Vector2 second = platform::Random::InsideUnitCircle();
    Vector3 offset(first.x * SummonMaxOffset, 0.0f, second.y * SummonMaxOffset);
    // At least one unit away, the same in every direction.
    const float length = platform::VectorMath::Magnitude(offset);
    // Short offsets are stretched to length 1: (0.5, 0, 0) becomes (1, 0, 0). A length near zero
    // cannot be divided by, so a fixed direction along z is used instead.
    if (length < 1.0f) {
        offset = length > 0.00001f ? offset / length : Vector3(0.0f, 0.0f, 1.0f);
    }
    return GetTransform()->Position() + offset;
}

void SummonAbility::Activate() {
    std::shared_ptr<BarracksOccupierInstance> barracks = _barrack.lock();
    if (!barracks) return;
    const BarracksOccupierModel* model = barracks->BarrackModel();
    for (int i = 0; i < _summonAmount; ++i) {
        const Vector3 spot = SummonSpot();
        if (SpawnEffectPrefab) SpawnEffect::Create(*SpawnEffectPrefab, spot, model);
        // The routine gets this cast's barracks as its own argument, so the Choose call below does
        // not change where these troops come from.
        StartRoutine(Spawn(barracks, spot));
    }
    Choose();
}

// Takes its arguments by value because they must outlive the caller across the wait. The weak
// pointer keeps a waiting routine from holding the barracks alive.
platform::Routine SummonAbility::Spawn(std::weak_ptr<BarracksOccupierInstance> barracks, Vector3 spot) {
    co_await platform::WaitForSeconds(SUMMON_DELAY);
    std::shared_ptr<BarracksOccupierInstance> building = barracks.lock();
    if (!building || !RaidRunning || !RaidRunning()) co_return;
    platform::GameObject* troop = building->Spawn(spot);
    Enemy* enemy = troop ? troop->GetComponent<Enemy>() : nullptr;
    if (!enemy) co_return;
    TeamExt::ConvertToPlayerTeam(*enemy, Tint);
    Prune();
    enemies.emplace_back(enemy);
}

void SummonAbility::Prune() {
    // Troops whose destruction has been requested are dropped too, although their references may
    // still be valid at that moment.
    std::erase_if(enemies, [](const platform::Ref<Enemy>& e) { return !e || e->GetGameObject()->IsDestroyRequested(); });
}

const std::vector<platform::Ref<Enemy>>& SummonAbility::Summoned() {
    Prune();
    return enemies;
}

void SummonAbility::OnDestroy() {
    // The troops are separate objects, so they have to be destroyed explicitly when the ability
    // goes.
    for (const auto& enemy : enemies) {
        if (enemy) platform::Destroy(enemy->GetGameObject());
    }
    enemies.clear();
}

void SummonAbility::CleanUpgrade(const std::string& cleanUpgradeName, float value) {
    if (cleanUpgradeName != UpgradeConsts::AMOUNT) return;
    // Records the amount before the first change; try_emplace leaves an existing entry alone, so
    // later upgrades cannot overwrite it.
    _originalValues.try_emplace(UpgradeConsts::AMOUNT, static_cast<float>(_summonAmount));
    // Fractions are cut toward zero, so 1.9 adds 1 and 0.9 adds nothing.
    const auto whole = static_cast<int>(std::trunc(value));
    _summonAmount += whole;
    _summonUpgrade += whole;
}

const std::map<std::string, float>& SummonAbility::OriginalValues() const {
    _originalValues.try_emplace(UpgradeConsts::AMOUNT, static_cast<float>(_summonAmount));
    return _originalValues;
}

void SummonAbility::Reset() {
    // Takes off just what upgrades added: 3 raised by 2 is 5, and Reset brings it back to 3.
    // Clearing the tally makes a second Reset harmless.
    _summonAmount -= _summonUpgrade;
    _summonUpgrade = 0;
}

}  // namespace quillon
