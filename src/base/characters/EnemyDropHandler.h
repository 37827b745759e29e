#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/Subject.h"

namespace quillon {

class EnemyDrop;

// On a character view: the enemy drops (coins, experience orbs) that reached the character.
// A drop that was flying to this object reports itself through Handle when it is destroyed. With
// a PickupRadius above 0 the handler also starts the collection of uncollected drops within it.
class EnemyDropHandler : public platform::Behaviour {
    QUILLON_COMPONENT(EnemyDropHandler)

public:
    static void Reflect(platform::Reflection<EnemyDropHandler>& r);

    void Update() override;

    void Handle(EnemyDrop& drop);
    platform::Observable<EnemyDrop*> OnDropCollected() const { return dropCollected_.AsObservable(); }

    float PickupRadius = 0.0f;

private:
    platform::Subject<EnemyDrop*> dropCollected_;
};

}  // namespace quillon
