/*
 * Keeps map markers for enemies reported while it is enabled. OnEnable subscribes to the battle
 * manager, EnemyCreatedHandler pairs the enemy with a new marker, and Update places, hides or
 * removes markers every frame. Enemies spawned before the subscription are not looked up.
 */
#include "combat/hud/Minimap.h"

#include <cmath>

#include "combat/enemies/Enemy.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Reflection.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "raids/battle/BattleManager.h"

namespace quillon {

void Minimap::OnEnable() {
    platform::Log::Info("registered to battle manager enemy created");
    BattleManager* manager = platform::FindObjectOfType<BattleManager>();
    if (!manager) return;
    listener_ = manager->OnEnemySpawned.AddListener([this](Enemy* enemy) { EnemyCreatedHandler(enemy); });
}

void Minimap::OnDisable() {
    platform::Log::Info("deregistered to battle manager enemy created");
    if (BattleManager* manager = platform::FindObjectOfType<BattleManager>(true)) manager->OnEnemySpawned.RemoveListener(listener_);
    listener_ = 0;
}

void Minimap::EnemyCreatedHandler(Enemy* enemy) {
    if (!enemy || !EnemyUIPrefab) return;
    // A repeated report of the same enemy must not give it a second marker.
    for (const Pair& pair : _enemyUI) {
        if (pair.Target.Get() == enemy) return;
    }
    platform::GameObject* marker =
        platform::Instantiate(*EnemyUIPrefab, EnemyContainer ? EnemyContainer->GetTransform() : nullptr);
    if (!marker) return;
    auto* rect = marker->GetComponent<platform::RectTransform>();
    if (rect) rect->SetAnchoredPosition(platform::Vector2(0.0f));
    _enemyUI.push_back(Pair{enemy, rect, false});
}

platform::RectTransform* Minimap::MarkerOf(const Enemy* enemy) const {
    for (const Pair& pair : _enemyUI) {
        if (pair.Target.Get() == enemy) return pair.Marker.Get();
    }
    return nullptr;
}

void Minimap::Update() {
    const platform::Vector3 centre = CenterPivot ? CenterPivot->Position() : Targeter::NO_TARGET;
    // A MaxDistance of 0 would divide by zero below, so it hides the markers just as a missing
    // centre does.
    const bool hasCentre = Targeter::IsFinitePoint(centre) && MaxDistance != 0.0f;
    const float radians = directionOffset * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float scale = (Dimensions.x + Dimensions.y) / 2.0f;
    for (Pair& pair : _enemyUI) {
        Enemy* enemy = pair.Target.Get();
        if (!enemy) {
            // The pair stays in the list after its enemy is gone; Gone keeps the marker from being
            // destroyed again, and PairCount still counts the pair.
            if (!pair.Gone && pair.Marker) platform::Destroy(pair.Marker->GetGameObject());
            pair.Gone = true;
            continue;
        }
        platform::RectTransform* marker = pair.Marker.Get();
        if (!marker) continue;
        const platform::Vector3 d = enemy->GetTransform()->Position() - centre;
        const bool shown = hasCentre && Targeter::IsFinitePoint(d);
        if (marker->GetGameObject()->ActiveSelf() != shown) marker->GetGameObject()->SetActive(shown);
        if (!shown) continue;
        // Turns the ground offset (x, z) by directionOffset into map axes; height is ignored. At
        // the default 35 degrees, an enemy 30 units along x turns to about (24.6, 17.2), and with
        // MaxDistance 30 and scale 200 its marker lands at about (163.8, 114.7). Farther enemies
        // are not clamped to the map.
        const platform::Vector2 rotated(d.x * c - d.z * s, d.x * s + d.z * c);
        marker->SetAnchoredPosition(rotated / MaxDistance * scale);
    }
}

void Minimap::Reflect(platform::Reflection<Minimap>& r) {
    r.Field("CenterPivot", &Minimap::CenterPivot)
        .Field("EnemyUIPrefab", &Minimap::EnemyUIPrefab)
        .Field("EnemyContainer", &Minimap::EnemyContainer)
        .Field("MaxDistance", &Minimap::MaxDistance)
        .Field("Dimensions", &Minimap::Dimensions)
        .Field("directionOffset", &Minimap::directionOffset);
}

}  // namespace quillon
