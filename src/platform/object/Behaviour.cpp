#include "platform/object/Behaviour.h"

#include <fmt/format.h>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"

namespace quillon::platform {

Behaviour::~Behaviour() {
    // Normally the destroy path has unregistered it already; a behaviour freed with its object
    // by another way (an object added under one being destroyed) must not stay in the lists.
    if (registered_) {
        if (Engine* engine = Engine::Current()) engine->Unregister(this);
    }
    StopAllRoutines();
    // Routines still running (this behaviour was destroyed from inside one) end after their step.
    for (auto* core : routines_) {
        core->Owner = nullptr;
        core->Release();
    }
    routines_.clear();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine* engine = Engine::Current();
    GameObject* go = GetGameObject();
    if (go) go->TreeChanged(this);
    if (!engine || !go || go->IsTemplate() || !registered_) return;
    if (enabled) {
        if (awoken_ && go->ActiveInHierarchy() && !engine->LifecycleHeld()) engine->EnableBehaviour(this);
    } else {
        engine->DisableBehaviour(this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    GameObject* go = GetGameObject();
    if (!go || go->IsTemplate() || !go->ActiveInHierarchy()) {
        Log::Warning(fmt::format("Routine not started: the object '{}' is inactive", go ? go->Name() : ""));
        return {};
    }
    auto* core = new detail::RoutineCore();
    core->Root = routine.Release();
    core->Root.promise().Core = core;
    core->Owner = this;
    routines_.push_back(core);  // the owner holds the first reference
    RoutineHandle handle(core);
    core->Resume(core->Root);
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    detail::RoutineCore* core = handle.Core();
    if (core && core->Owner == this) core->Stop();
}

void Behaviour::StopAllRoutines() {
    auto routines = routines_;
    for (auto* core : routines) {
        core->AddRef();
        core->Stop();
        core->Release();
    }
}

}  // namespace quillon::platform
