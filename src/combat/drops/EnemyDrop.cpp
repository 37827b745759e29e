/*
 * Carries a drop from spawning to pickup. LerpToPosition latches the first target, Update then
 * pulls the particles toward it each frame until one arrives and the object is destroyed, and
 * OnDestroy tells the listeners and the collector's EnemyDropHandler. Handling of the loot
 * therefore hangs on destruction, not on the first touch.
 */
#include "combat/drops/EnemyDrop.h"

#include "base/characters/EnemyDropHandler.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"

namespace quillon {

void EnemyDrop::Reflect(platform::Reflection<EnemyDrop>& r) {
    r.Field("Type", &EnemyDrop::Type)
        .Field("_amount", &EnemyDrop::_amount)
        .Field("lerpSpeed", &EnemyDrop::lerpSpeed)
        .Field("acceleration", &EnemyDrop::acceleration);
}

void EnemyDrop::Awake() {
    if (!_ps) _ps = GetComponent<platform::ParticleSystem>();
    live_.push_back(this);
}

void EnemyDrop::LerpToPosition(platform::Vector3 point) {
    if (_collected) return;
    _collected = true;
    _pos = point;
}

void EnemyDrop::LerpToPosition(platform::GameObject* collector) {
    if (_collected || !collector) return;
    _collected = true;
    _follow = collector;
    followed_ = true;
    _pos = collector->GetTransform()->Position();
}

void EnemyDrop::Update() {
    if (!_collected) return;
    if (_follow) _pos = _follow->GetTransform()->Position();
    // Without a particle system nothing can arrive, so a collected drop ends at once and still
    // reports through OnDestroy.
    if (!_ps) {
        platform::Object::Destroy(GetGameObject());
        return;
    }
    if (pull_.Step(*_ps, _pos, platform::Time::DeltaTime(), lerpSpeed, acceleration)) platform::Object::Destroy(GetGameObject());
}

void EnemyDrop::OnDestroy() {
    std::erase(live_, this);
    Collected.Invoke(_collected);
    // followed_ stays true after the collector is gone, when _follow reads null, so
    // ReachedCollector still fires with null.
    if (followed_) {
        platform::GameObject* collector = _follow.Get();
        ReachedCollector.Invoke(*this, collector);
        if (collector) {
            if (auto* handler = collector->GetComponentInChildren<EnemyDropHandler>(true)) handler->Handle(*this);
        }
    }
    Collected.Clear();
    ReachedCollector.Clear();
}

}  // namespace quillon
