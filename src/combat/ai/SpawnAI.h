#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Event.h"

namespace quillon {

// The spawn state: plays the appear animation and reports StateFinished DelayAfterSpawn seconds
// of game time later.
class SpawnAI : public platform::Behaviour {
    QUILLON_COMPONENT(SpawnAI)

public:
    static void Reflect(platform::Reflection<SpawnAI>& r);

    void Spawn();

    platform::Ref<platform::Animator> Animator;
    std::string AnimationClip;
    float DelayAfterSpawn = 1.8f;
    platform::Event<> StateFinished;

private:
    platform::Routine FinishLater();
};

}  // namespace quillon
