/*
 * Gives every engine object an instance number and a counted control block for weak handles, and
 * passes destruction requests to the running engine. The object itself holds one reference to its
 * block, which therefore outlives the object while handles remain.
 */
#include "platform/object/Object.h"

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"

namespace quillon::platform {
namespace {
int g_nextInstanceId = 1;
}

void ObjectControl::Free(ObjectControl* control) { delete control; }

int Object::CreationCount() { return g_nextInstanceId; }

Object::Object() : control_(new ObjectControl{this, 1}), instanceId_(g_nextInstanceId++) {}

// Delegates so that the copy gets its own block and number; with a shared block, the end of one
// object would empty the handles to the other.
Object::Object(const Object&) : Object() {}

Object::~Object() { DetachControl(); }

// May run before the destructor, which then finds null and does nothing. Target is cleared before
// Release, since Release may free the block.
void Object::DetachControl() {
    if (!control_) return;
    control_->Target = nullptr;
    control_->Release();
    control_ = nullptr;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("Destroy called without a running engine");
        return;
    }
    engine->RequestDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("DestroyImmediate called without a running engine");
        return;
    }
    engine->DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->GetGameObject();
    }
    if (!go || !Engine::Current()) return;
    Engine::Current()->MarkDontDestroyOnLoad(go);
}

}  // namespace quillon::platform
