#include "platform/ui/ChildrenChangedNotifier.h"

#include <exception>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace quillon::platform {

void ChildrenChangedNotifier::OnEnable() {
    // Children present when it starts watching are the baseline.
    last_.clear();
    if (const GameObject* go = GetGameObject()) {
        for (auto& c : go->Children()) last_.push_back(c->GetInstanceID());
    }
    if (Engine* engine = Engine::Current()) engine->Service<UiSystem>().Watch(this);
}

bool ChildrenChangedNotifier::Check() {
    const GameObject* go = GetGameObject();
    if (!go || checking_) return false;
    scratch_.clear();
    for (auto& c : go->Children()) scratch_.push_back(c->GetInstanceID());
    if (scratch_ == last_) return false;
    last_.swap(scratch_);
    // Changes the listeners make are seen on the next look, not in a loop.
    checking_ = true;
    Engine::RunComponentCall(this, "ChildrenChanged", [this] { ChildrenChanged.Invoke(); });
    // Handlers may add or destroy components: work over handles taken first.
    handlers_.clear();
    for (auto& c : go->Components()) {
        if (dynamic_cast<IChildrenChangedHandler*>(c.get())) handlers_.emplace_back(dynamic_cast<Behaviour*>(c.get()));
    }
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        Behaviour* b = handlers_[i].Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        Engine::RunComponentCall(b, "OnTransformChildrenChanged",
                                 [b] { dynamic_cast<IChildrenChangedHandler*>(b)->OnTransformChildrenChanged(); });
    }
    handlers_.clear();
    checking_ = false;
    // Adopt what the listeners did, so their own changes are not reported back to them.
    last_.clear();
    for (auto& c : go->Children()) last_.push_back(c->GetInstanceID());
    return true;
}

}  // namespace quillon::platform
