/*
 * Answers touch queries from the current input system, by value for one finger or as whole lists
 * for the frame. The Touch lists go through Tracking, which needs an engine and enhanced touch
 * switched on; otherwise they return shared empty vectors. Finger's own queries ask the input
 * system directly and skip that check.
 */
#include "platform/input/Touch.h"

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"

namespace quillon::platform {

namespace {

// Finger lists kept per engine so reading them each frame allocates nothing.
struct FingerCache {
    explicit FingerCache(Engine&) { Fingers.reserve(MAX_TOUCHES); }
    std::vector<Finger> Fingers;
    bool Warned = false;
};

// Handed out by reference when nothing is tracked, so they need static lifetime.
const std::vector<TouchState> NO_TOUCHES;
const std::vector<Finger> NO_FINGERS;

InputSystem* Tracking() {
    Engine* e = Engine::Current();
    InputSystem* s = InputSystem::Current();
    if (!s || !e) return nullptr;
    if (!s->EnhancedTouchEnabled()) {
        // The flag lives in the engine's cache, so reading the lists every frame logs one error,
        // not hundreds.
        auto& cache = e->Service<FingerCache>();
        if (!cache.Warned) Log::Error("Touch lists read before EnhancedTouchSupport.Enable()");
        cache.Warned = true;
        return nullptr;
    }
    return s;
}

}  // namespace

void EnhancedTouchSupport::Enable() {
    if (InputSystem* s = InputSystem::Current()) s->SetEnhancedTouch(true);
}
void EnhancedTouchSupport::Disable() {
    if (InputSystem* s = InputSystem::Current()) s->SetEnhancedTouch(false);
}
bool EnhancedTouchSupport::Enabled() {
    InputSystem* s = InputSystem::Current();
    return s && s->EnhancedTouchEnabled();
}

bool Finger::IsActive() const {
    InputSystem* s = InputSystem::Current();
    if (!s) return false;
    for (int f : s->ActiveFingers()) {
        if (f == Index) return true;
    }
    return false;
}

TouchState Finger::CurrentTouch() const {
    InputSystem* s = InputSystem::Current();
    if (!s) return {};
    for (const auto& t : s->ActiveTouches()) {
        if (t.Finger == Index) return t;
    }
    return {};
}

const std::vector<TouchState>& Touch::ActiveTouches() {
    InputSystem* s = Tracking();
    return s ? s->ActiveTouches() : NO_TOUCHES;
}

// The reference is to one list per engine that the next call refills; copy it to keep it.
const std::vector<Finger>& Touch::ActiveFingers() {
    InputSystem* s = Tracking();
    if (!s) return NO_FINGERS;
    auto& cache = Engine::Current()->Service<FingerCache>();
    cache.Fingers.clear();
    for (int f : s->ActiveFingers()) cache.Fingers.push_back(Finger{f});
    return cache.Fingers;
}

}  // namespace quillon::platform
