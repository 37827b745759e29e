/*
 * Runs one timed wave at a time as a routine and keeps count of the enemies it made. SpawnWave()
 * checks the set-up and starts Wave(), which calls SpawnOne() for each index; SpawnOne() records
 * the enemy in live_ and listens for its destruction, which leads to Forget(). The running state
 * of wave_ and the contents of live_ together decide when the wave counts as cleared.
 */
#include "combat/world/WaveSpawner.h"

#include <algorithm>

#include "combat/enemies/Enemy.h"
#include "platform/content/Reflection.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void WaveSpawner::Reflect(platform::Reflection<WaveSpawner>& r) {
    r.Field("Enemies", &WaveSpawner::Enemies)
        .Field("Count", &WaveSpawner::Count)
        .Field("Interval", &WaveSpawner::Interval)
        .Field("Radius", &WaveSpawner::Radius)
        .Field("StartDelay", &WaveSpawner::StartDelay)
        .Field("SpawnOnStart", &WaveSpawner::SpawnOnStart)
        .Field("OnWaveCleared", &WaveSpawner::OnWaveCleared)
        .Method("SpawnWave", &WaveSpawner::SpawnWave);
}

void WaveSpawner::Start() {
    if (SpawnOnStart) SpawnWave();
}

void WaveSpawner::SpawnWave() {
    if (wave_.IsRunning()) return;
    if (std::none_of(Enemies.begin(), Enemies.end(), [](const platform::Template* t) { return t != nullptr; })) {
        platform::Log::Error("WaveSpawner on '" + GetGameObject()->Name() +
                             "' has no enemy templates; no wave is spawned. List the kinds in its Enemies field.");
        return;
    }
    wave_ = StartRoutine(Wave());
}

platform::Routine WaveSpawner::Wave() {
    if (StartDelay > 0.0f) co_await platform::WaitForSeconds(StartDelay);
    // No wait follows the last enemy: a Count of 20 at an Interval of 0.25 makes 19 waits, 4.75
    // seconds after the start delay.
    for (int i = 0; i < Count; ++i) {
        SpawnOne(i);
        if (i + 1 < Count && Interval > 0.0f) co_await platform::WaitForSeconds(Interval);
    }
}

Enemy* WaveSpawner::SpawnOne(int index) {
    // Relies on SpawnWave() having found at least one non-null entry; with no kinds the modulo
    // below would divide by zero.
    std::vector<const platform::Template*> kinds;
    for (const platform::Template* t : Enemies) {
        if (t) kinds.push_back(t);
    }
    // Null entries do not take a turn: with 3 usable kinds, index 5 picks 5 % 3 = 2, the third.
    const platform::Template& kind = *kinds[static_cast<std::size_t>(index) % kinds.size()];
    // With a Count of 20, index 5 gives 360 * 5 / 20 = 90 degrees, a quarter of the way round the
    // ring.
    const float angle = 360.0f * static_cast<float>(index) / static_cast<float>(std::max(Count, 1));
    platform::Transform* t = GetTransform();
    const platform::Vector3 offset = platform::QuaternionMath::AngleAxis(angle, {0, 1, 0}) * (t->Forward() * Radius);
    platform::GameObject* made = platform::Instantiate(kind, t->Position() + offset, platform::QuaternionMath::IDENTITY);
    Enemy* enemy = made ? made->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        if (made) {
            platform::Log::Error("WaveSpawner on '" + GetGameObject()->Name() + "': template '" + kind.Name() +
                                 "' has no Enemy at its root; it is spawned but not followed. Put an Enemy on the root.");
        }
        return nullptr;
    }
    ++spawned_;
    live_.emplace_back(enemy);
    // The captured enemy pointer serves only as an identity to compare in Forget(), which does not
    // dereference it.
    Disposables().Add(made->AddDestroyedListener([this, enemy] { Forget(enemy); }));
    OnEnemySpawned.Invoke(enemy);
    return enemy;
}

void WaveSpawner::Forget(Enemy* enemy) {
    std::erase_if(live_, [enemy](const platform::Ref<Enemy>& e) { return !e || e.Get() == enemy; });
    // Kills between two spawns can empty the list early; the running check holds the event back
    // while more enemies are due.
    if (live_.empty() && !wave_.IsRunning()) OnWaveCleared.Invoke();
}

int WaveSpawner::Alive() const {
    // Skips enemies whose destruction is already requested, so the number can fall before Forget()
    // removes them from live_.
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](const platform::Ref<Enemy>& e) { return e && !e->GetGameObject()->IsDestroyRequested(); }));
}

}  // namespace quillon
