#pragma once

#include <vector>

#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/loop/Routine.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Event.h"

namespace quillon {

class Enemy;

// A wave of enemies for an arena: Count enemies of the listed kinds in turn, one every Interval
// seconds, on a ring of Radius around the spawner (evenly spread, starting straight ahead).
// It follows each enemy until it is gone and raises OnWaveCleared when the last of its wave is.
class WaveSpawner : public platform::Behaviour {
    QUILLON_COMPONENT(WaveSpawner)

public:
    static void Reflect(platform::Reflection<WaveSpawner>& r);

    void Start() override;
    void SpawnWave();

    // The spawned enemies still alive.
    int Alive() const;
    int Spawned() const { return spawned_; }
    bool IsSpawning() const { return wave_.IsRunning(); }

    std::vector<const platform::Template*> Enemies;
    int Count = 20;
    float Interval = 0.25f;
    float Radius = 14.0f;
    float StartDelay = 1.0f;
    bool SpawnOnStart = true;
    platform::Event<Enemy*> OnEnemySpawned;
    platform::AuthoredEvent<> OnWaveCleared;

private:
    platform::Routine Wave();
    Enemy* SpawnOne(int index);
    void Forget(Enemy* enemy);

    platform::RoutineHandle wave_;
    std::vector<platform::Ref<Enemy>> live_;
    int spawned_ = 0;
};

}  // namespace quillon
