#include "combat/drops/EnemyDrop.h"

#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "combat/drops/Drop.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace quillon {

void EnemyDrop::Reflect(platform::Reflection<EnemyDrop>& r) {
    r.Field("Type", &EnemyDrop::Type)
        .Field("_amount", &EnemyDrop::_amount)
        .Field("lerpSpeed", &EnemyDrop::lerpSpeed)
        .Field("acceleration", &EnemyDrop::acceleration);
}

void EnemyDrop::Awake() {
    if (!_ps) _ps = GetComponent<platform::ParticleSystem>();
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

void EnemyDrop::OnTriggerEnter(platform::Collider& other) {
    if (other.GetGameObject()->CompareTag(Drop::RECEIVER_TAG)) LerpToPosition(other.GetGameObject());
}

void EnemyDrop::Update() {
    if (!_collected) return;
    if (_follow) _pos = _follow->GetTransform()->Position();
    if (!_ps) {
        platform::Object::Destroy(GetGameObject());
        return;
    }
    if (pull_.Step(*_ps, _pos, platform::Time::DeltaTime(), lerpSpeed, acceleration)) platform::Object::Destroy(GetGameObject());
}

void EnemyDrop::OnDestroy() {
    Collected.Invoke(_collected);
    if (followed_) ReachedCollector.Invoke(*this, _follow.Get());
    Collected.Clear();
    ReachedCollector.Clear();
}

}  // namespace quillon
