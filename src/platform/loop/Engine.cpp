/*
 * Runs the game's frame and the life cycle of its objects. Step moves the clocks on and calls
 * hooks, behaviours and scheduled tasks in a fixed phase order. RegisterComponent puts behaviours
 * into the update lists, while ActivateComponent decides when Awake, OnEnable and the queued Start
 * happen. Requested destroys wait in a queue until late in the frame, and removed behaviours leave
 * null slots that Compact closes once no list is being walked. Instantiating copies a tree, remaps
 * it through a CloneMap, then registers and activates it.
 */
#include "platform/loop/Engine.h"

#include "platform/app/Application.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneSystem.h"
#include "platform/loop/Task.h"

namespace quillon::platform {
namespace {

// Engines nest: the constructor puts the new one here and keeps the old in previous_, which the
// destructor puts back.
Engine* g_current = nullptr;

// A function-local static, so static initializers in other source files can register modules. The
// list is run in the engine's constructor, so a later module reaches only engines made after it.
std::vector<std::function<void(Engine&)>>& Modules() {
    static std::vector<std::function<void(Engine&)>> modules;
    return modules;
}

template <class F>
void Guarded(const Component* c, const char* call, F&& f) {
    Engine::RunComponentCall(c, call, std::forward<F>(f));
}

// The length is taken before the loop, so a behaviour registered by one of these calls waits for
// the next pass. Entries are read by index because such a call may grow the vector, and can be
// null because Unregister clears slots in place. The HasStarted test keeps updates from coming
// before Start.
template <class F>
void RunList(std::vector<Behaviour*>& list, const char* name, F&& call) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->HasStarted() && b->IsActiveAndEnabled()) {
            Engine::RunComponentCall(b, name, [&] { call(b); });
        }
    }
}

template <class F>
void PostOrder(GameObject* go, F& fn) {
    const auto& children = go->Children();
    for (std::size_t i = 0; i < children.size(); ++i) PostOrder(children[i].get(), fn);
    fn(go);
}

template <class F>
void PreOrder(GameObject* go, F& fn) {
    fn(go);
    const auto& children = go->Children();
    for (std::size_t i = 0; i < children.size(); ++i) PreOrder(children[i].get(), fn);
}

}  // namespace

namespace detail {
void LogUnhandledTaskFailure(const std::exception_ptr& error) {
    Log::Exception(fmt::format("Unhandled exception in a task: {}", DescribeException(error)));
}
}  // namespace detail

Engine::Engine() : previous_(g_current), scenes_(std::make_unique<detail::SceneSystem>(*this)) {
    g_current = this;
    detail::g_currentScheduler = &scheduler_;
    detail::g_currentTime = &time_;
    updates_.reserve(1024);
    lateUpdates_.reserve(256);
    fixedUpdates_.reserve(256);
    pendingStart_.reserve(256);
    for (const auto& install : Modules()) install(*this);
}

void Engine::RegisterModule(std::function<void(Engine&)> install) {
    if (install) Modules().push_back(std::move(install));
}

// shutDown_ goes up first: from then on InstantiateTree returns null and RequestDestroy does
// nothing, so OnDestroy calls made by DestroyAll cannot start new work there. The globals are
// handed back only when this engine is still the current one; with none before it, time falls back
// to g_noTime.
Engine::~Engine() {
    shutDown_ = true;
    scenes_->DestroyAll();
    scheduler_.DestroySuspendedTasks();
    scheduler_.Clear();
    destroyQueue_.clear();
    delayed_.clear();
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    if (g_current == this) {
        g_current = previous_;
        detail::g_currentScheduler = previous_ ? &previous_->scheduler_ : nullptr;
        detail::g_currentTime = previous_ ? &previous_->time_ : &detail::g_noTime;
    }
}

Engine* Engine::Current() { return g_current; }

// Builds lines such as "Enemy.Update on 'Orc': bad index". A null component gives "?" as the type
// and an empty name.
void Engine::LogComponentException(const Component* c, const char* call, std::string_view what) {
    std::string type = c ? c->GetType().Name : std::string("?");
    std::string name = c && c->GetGameObject() ? c->GetGameObject()->Name() : std::string();
    Application::ReportUnhandledException(fmt::format("{}.{} on '{}': {}", type, call, name, what), {});
}

// --- frame ---

void Engine::Step(double deltaSeconds) {
    if (inFrame_) {
        Log::Error("Engine::Step called inside a frame; the call is ignored. Step the engine from outside its frame, never from a component, hook or listener");
        return;
    }
    if (deltaSeconds < 0) deltaSeconds = 0;
    inFrame_ = true;
    TimeState& t = time_;
    ++t.FrameCount;
    t.UnscaledDeltaTime = deltaSeconds;
    t.UnscaledTime += deltaSeconds;
    t.Realtime += deltaSeconds;
    // The cap applies before the scale and touches only game time: with a maximum of 0.1 and a
    // scale of 0.5, a step of 0.4 s gives 0.05 s here but adds 0.4 s to UnscaledTime and Realtime.
    const double scaled = std::min(deltaSeconds, t.MaximumDeltaTime) * t.TimeScale;

    // 1. Fixed steps.
    t.FixedAccumulator += scaled;
    // Runs before Time and DeltaTime move on, so FixedUpdate still sees the previous frame's
    // values, though FrameCount is already the new one.
    RunFixedSteps();

    t.DeltaTime = scaled;
    t.Time += scaled;
    scheduler_.SetClock(t.FrameCount, t.Time, t.Realtime);

    // 2. Input.
    RunHooks(EnginePhase::Input);
    RunHooks(EnginePhase::PreUpdate);
    // 3. Start, then Update in creation order.
    RunStarts();
    RunList(updates_, "Update", [](Behaviour* b) { b->Update(); });
    // 4. Routines and task continuations.
    scheduler_.RunFrame(t.FrameCount, t.Time, t.Realtime);
    // 5. Tweens.
    RunHooks(EnginePhase::Tweens);
    // 6. LateUpdate.
    RunList(lateUpdates_, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(EnginePhase::PostLateUpdate);
    // 7. Drawing.
    RunHooks(EnginePhase::Draw);
    // 8. End-of-frame routines.
    scheduler_.RunEndOfFrame();
    // 9. Deferred destroys.
    RunDestroys();
    // 10. Scene operations.
    scenes_->Advance();
    // The lists are not being walked here and the frame's destroys are done, so slots may change
    // their numbers.
    Compact();
    RunHooks(EnginePhase::FrameEnd);
    inFrame_ = false;
}

void Engine::StepSeconds(double seconds, double frameSeconds) {
    if (!(frameSeconds > 0)) return;
    // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3 in doubles and
    // would be cut to 2 frames. A real remainder is dropped, so 1.0 s in frames of 0.3 s runs 3.
    const double count = seconds / frameSeconds + 1e-6;
    if (count < 1.0) return;  // less than a frame, or a negative span
    // 2^63 frames would never end anyway; beyond it the conversion itself is undefined.
    if (!(count < 9223372036854775808.0)) {
        // NaN lands here as well as an infinite span, because both comparisons are false for it.
        Log::Error(fmt::format("Engine::StepSeconds: {} s is not a span of frames that can be run; no frame runs. "
                               "Pass a finite number of seconds",
                               seconds));
        return;
    }
    const auto frames = static_cast<std::int64_t>(count);
    for (std::int64_t i = 0; i < frames; ++i) Step(frameSeconds);
}

// The first call steps by zero, as there is no earlier reading to measure from. steady_clock does
// not jump when the system time is set.
void Engine::StepRealtime() {
    auto now = std::chrono::steady_clock::now();
    double dt = realtimeStarted_ ? std::chrono::duration<double>(now - lastRealtime_).count() : 0.0;
    realtimeStarted_ = true;
    lastRealtime_ = now;
    Step(dt);
}

// Spends the saved game time in equal steps and carries the rest over: with 0.05 s saved and a
// step of 0.02 s it runs twice and keeps 0.01 s. A step length of zero or less runs nothing.
void Engine::RunFixedSteps() {
    TimeState& t = time_;
    constexpr double EPSILON = 1e-9;
    while (t.FixedDeltaTime > 0 && t.FixedAccumulator + EPSILON >= t.FixedDeltaTime) {
        t.FixedAccumulator -= t.FixedDeltaTime;
        t.FixedTime += t.FixedDeltaTime;
        t.InFixedStep = true;
        RunList(fixedUpdates_, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(EnginePhase::Physics);
        scheduler_.SetClock(t.FrameCount, t.Time, t.Realtime);
        scheduler_.RunFixed();
        t.InFixedStep = false;
    }
    // EPSILON grants a step that rounding left a hair short, which can leave a tiny negative rest.
    if (t.FixedAccumulator < 0) t.FixedAccumulator = 0;
}

// The size is read on each turn, so a behaviour enabled by another's Start gets its own in the
// same pass. One that is disabled by now keeps its place in the queue and is tried again next
// frame.
void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b || !b->enabledActive_) continue;
        // Slot and flags are settled before the call, so a Start that destroys or toggles its own
        // behaviour finds no entry to clear and cannot queue it again.
        pendingStart_[i] = nullptr;
        b->startSlot_ = -1;
        b->startQueued_ = false;
        b->started_ = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
    std::size_t w = 0;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        if (Behaviour* b = pendingStart_[i]) {
            b->startSlot_ = static_cast<int>(w);
            pendingStart_[w++] = b;
        }
    }
    pendingStart_.resize(w);
}

// Disposing the handle only raises Removed; RunHooks erases the hook after a walk, so a hook may
// dispose itself while its phase runs. The weak pointer lets the handle outlive the engine.
DisposablePtr Engine::AddPhaseHook(EnginePhase phase, std::function<void()> hook) {
    auto h = std::make_shared<Hook>();
    h->Fn = std::move(hook);
    hooks_[static_cast<int>(phase)].push_back(h);
    std::weak_ptr<Hook> weak = h;
    return MakeDisposable([weak] {
        if (auto hk = weak.lock()) hk->Removed = true;
    });
}

void Engine::RunHooks(EnginePhase phase) {
    auto& hooks = hooks_[static_cast<int>(phase)];
    if (hooks.empty()) return;
    bool removed = false;
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        // The copy keeps the hook within reach if its call adds hooks and the vector moves. Hooks
        // added to this phase meanwhile also run in this pass.
        std::shared_ptr<Hook> h = hooks[i];
        if (h->Removed) {
            removed = true;
            continue;
        }
        RunGuarded("Engine hook failed", h->Fn);
    }
    if (removed) std::erase_if(hooks, [](auto& h) { return h->Removed; });
}

// --- application notifications ---

void Engine::ForEachActiveBehaviour(const std::function<void(Behaviour&)>& fn) {
    // Targets are collected first, since `fn` may create, move or destroy objects and upset the
    // walk. Each is tested again at its turn, so one that an earlier call disabled is passed over.
    std::vector<Ref<Behaviour>> targets;
    for (GameObject* root : scenes_->AllRoots()) {
        root->Walk(false, [&](const GameObject& go) {
            for (auto& c : go.Components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledActive_) targets.emplace_back(b);
            }
            return true;
        });
    }
    for (auto& ref : targets) {
        if (Behaviour* b = ref.Get(); b && b->enabledActive_) fn(*b);
    }
}

void Engine::SendApplicationFocus(bool hasFocus) {
    Application::RaiseFocusChanged(hasFocus);
    ForEachActiveBehaviour(
        [hasFocus](Behaviour& b) { Guarded(&b, "OnApplicationFocus", [&] { b.OnApplicationFocus(hasFocus); }); });
}

void Engine::SendApplicationPause(bool paused) {
    Application::RaisePauseChanged(paused);
    ForEachActiveBehaviour(
        [paused](Behaviour& b) { Guarded(&b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

DisposablePtr Engine::AddQuitListener(std::function<void()> listener) {
    static int nextId = 1;
    int id = nextId++;
    quitListeners_.emplace_back(id, std::move(listener));
    return MakeDisposable([self = std::weak_ptr<Engine*>(self_), id] {
        if (auto alive = self.lock()) std::erase_if((*alive)->quitListeners_, [id](auto& l) { return l.first == id; });
    });
}

// A second call, even from a listener, returns at once. Scenes are destroyed last, so the
// listeners and OnApplicationQuit run before that teardown.
void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    Application::RaiseQuitting();
    // A copy, so listeners may add or remove others without disturbing this round.
    auto listeners = quitListeners_;
    for (auto& [id, listener] : listeners) {
        RunGuarded("Quit listener failed", listener);
    }
    ForEachActiveBehaviour([](Behaviour& b) { Guarded(&b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
    scenes_->DestroyAll();
}

// --- life cycle ---

void Engine::RegisterComponent(Component* component) {
    // Only behaviours get slots, and only in the lists their type asks for. A slot is the index in
    // its list, so Unregister finds the entry without a search, and update order follows
    // registration order.
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b || b->registered_) return;
    b->registered_ = true;
    const ComponentType& type = b->GetType();
    if (type.HasUpdate) {
        b->updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(b);
    }
    if (type.HasLateUpdate) {
        b->lateSlot_ = static_cast<int>(lateUpdates_.size());
        lateUpdates_.push_back(b);
    }
    if (type.HasFixedUpdate) {
        b->fixedSlot_ = static_cast<int>(fixedUpdates_.size());
        fixedUpdates_.push_back(b);
    }
}

void Engine::Unregister(Behaviour* b) {
    // Slots are nulled, not erased, because RunList or RunStarts may be walking the list. The
    // comparison with `b` keeps a stale slot number from clearing another behaviour's entry.
    auto clear = [b](std::vector<Behaviour*>& list, int slot) {
        if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() && list[static_cast<std::size_t>(slot)] == b) {
            list[static_cast<std::size_t>(slot)] = nullptr;
        }
    };
    clear(updates_, b->updateSlot_);
    clear(lateUpdates_, b->lateSlot_);
    clear(fixedUpdates_, b->fixedSlot_);
    clear(pendingStart_, b->startSlot_);
    b->updateSlot_ = b->lateSlot_ = b->fixedSlot_ = b->startSlot_ = -1;
    b->registered_ = false;
    listsDirty_ = true;
}

void Engine::Compact() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // Moves survivors down in order and rewrites their slots: [A, null, C] becomes [A, C] and C's
    // slot goes from 2 to 1. With an old number Unregister would miss the entry and leave a
    // dangling pointer.
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*slot) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (Behaviour* b = list[i]) {
                b->*slot = static_cast<int>(w);
                list[w++] = b;
            }
        }
        list.resize(w);
    };
    compact(updates_, &Behaviour::updateSlot_);
    compact(lateUpdates_, &Behaviour::lateSlot_);
    compact(fixedUpdates_, &Behaviour::fixedSlot_);
    compact(pendingStart_, &Behaviour::startSlot_);
}

// Awake comes once, when the object is first active, even for a disabled behaviour; OnEnable needs
// the behaviour enabled too. While the life cycle is held, neither is called.
void Engine::ActivateComponent(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b || LifecycleHeld()) return;
    GameObject* go = b->GetGameObject();
    if (!go || go->template_ || go->destroying_ || !go->ActiveInHierarchy()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [b] { b->Awake(); });
    }
    // Tested again because Awake may have switched the object off, disabled or destroyed the
    // behaviour, or already led to its OnEnable.
    if (b->enabled_ && !b->enabledActive_ && go->ActiveInHierarchy() && !b->destroying_) EnableBehaviour(b);
}

// enabledActive_ is set before OnEnable, so a nested call returns at once. startQueued_ keeps a
// behaviour toggled several times before its Start from being queued twice.
void Engine::EnableBehaviour(Behaviour* b) {
    if (b->enabledActive_) return;
    b->enabledActive_ = true;
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        b->startSlot_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(b);
    }
    Guarded(b, "OnEnable", [b] { b->OnEnable(); });
}

void Engine::DisableBehaviour(Behaviour* b) {
    if (!b->enabledActive_) return;
    b->enabledActive_ = false;
    Guarded(b, "OnDisable", [b] { b->OnDisable(); });
}

// Parents go before children. Indices are used because Awake and OnEnable may add components or
// children, and the walk stops once a component turns the object off.
void Engine::ActivateTree(GameObject* go) {
    if (LifecycleHeld() || !go->activeSelf_ || go->destroying_) return;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        ActivateComponent(go->components_[i].get());
        if (!go->ActiveInHierarchy()) return;
    }
    for (std::size_t i = 0; i < go->children_.size(); ++i) ActivateTree(go->children_[i].get());
}

// Routines are stopped here for disabled behaviours too, as DisableBehaviour returns early for
// them. Children switched off themselves are skipped with their subtrees.
void Engine::DeactivateTree(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
            DisableBehaviour(b);
            b->StopAllRoutines();
        }
    }
    for (std::size_t i = 0; i < go->children_.size(); ++i) {
        GameObject* child = go->children_[i].get();
        if (child->activeSelf_) DeactivateTree(child);
    }
}

// --- destroy ---

void Engine::RequestDestroy(Object* obj, float delaySeconds) {
    if (shutDown_) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Error(fmt::format("Destroy: the Transform of '{}' cannot be destroyed; destroy the object",
                               t->GetGameObject() ? t->GetGameObject()->Name() : ""));
        return;
    }
    // The deadline is in game time, so it follows TimeScale. destroyRequested_ stays down until
    // then, so an immediate request can still come first.
    if (delaySeconds > 0) {
        delayed_.push_back(DelayedDestroy{Ref<Object>(obj), time_.Time + delaySeconds});
        return;
    }
    if (obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    destroyQueue_.emplace_back(obj);
}

void Engine::RunDestroys() {
    if (!delayed_.empty()) {
        const double now = time_.Time;
        std::vector<Object*> due;
        // A target requested at Time 2.0 with a delay of 0.5 goes in the first frame whose Time
        // reaches 2.5. Targets already gone are dropped.
        std::erase_if(delayed_, [&](DelayedDestroy& d) {
            Object* target = d.Target.Get();
            if (!target) return true;
            if (now + 1e-9 < d.At) return false;
            due.push_back(target);
            return true;
        });
        for (Object* o : due) RequestDestroy(o, 0.0f);
    }
    // OnDestroy calls may request more destroys; these land in destroyQueue_ while the scratch
    // list is walked, and the loop repeats until it is empty, so chains finish in the same frame.
    while (!destroyQueue_.empty()) {
        destroyScratch_.swap(destroyQueue_);
        for (auto& ref : destroyScratch_) {
            if (Object* obj = ref.Get()) DestroyNow(obj);
        }
        destroyScratch_.clear();
    }
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponent(c);
    }
}

// Works in full passes over the subtree: mark, OnDisable, OnDestroy, then free. No OnDestroy of
// this teardown comes before the OnDisable pass has finished.
void Engine::DestroyGameObject(GameObject* go) {
    if (go->destroying_) return;
    if (go->template_) {
        Log::Error(fmt::format("Destroy: '{}' is a template; its holder releases it, so nothing is destroyed. "
                               "Release the template holder instead",
                               go->Name()));
        return;
    }
    go->TreeChanged();
    // Components are marked up front too: a callback below that destroys a sibling component
    // (or adds one) must not shift the lists being walked; every component gets its calls here.
    auto mark = [](GameObject* g) {
        g->destroying_ = true;
        g->destroyRequested_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
    };
    PostOrder(go, mark);
    // OnDisable for the whole subtree, children first; routines stop with it.
    auto disable = [this](GameObject* g) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
                DisableBehaviour(b);
                b->StopAllRoutines();
            }
        }
    };
    PostOrder(go, disable);
    auto destroy = [this](GameObject* g) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                // A behaviour that never had Awake gets no OnDestroy. Routines are stopped a
                // second time because OnDestroy may start some.
                if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
                b->StopAllRoutines();
                Unregister(b);
            }
            if (c->disposables_) c->disposables_->Dispose();
        }
        auto listeners = std::move(g->destroyedListeners_);
        g->destroyedListeners_.clear();
        for (auto& [id, listener] : listeners) {
            RunGuarded([g] { return fmt::format("Destroyed listener of '{}' failed", g->Name()); }, listener);
        }
    };
    PostOrder(go, destroy);

    // Ownership leaves the parent or scene list before the object is freed, so destructors run
    // with the list already free of it.
    std::unique_ptr<GameObject> owned;
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [go](auto& p) { return p.get() == go; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        owned = scenes_->TakeRoot(go);
    }
    owned.reset();
}

// Takes one component through the same calls as DestroyGameObject. destroying_ is set before them,
// so a nested destroy of the same component returns at the top.
void Engine::DestroyComponent(Component* c) {
    if (c->destroying_) return;
    GameObject* go = c->gameObject_;
    if (!go) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error(fmt::format("Destroy: the Transform of '{}' cannot be destroyed; destroy the object", go->Name()));
        return;
    }
    if (go->template_) {
        Log::Error("Destroy: components of templates are not destroyed this way");
        return;
    }
    c->destroying_ = true;
    go->TreeChanged(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        DisableBehaviour(b);
        b->StopAllRoutines();
        if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        b->StopAllRoutines();
        Unregister(b);
    }
    if (c->disposables_) c->disposables_->Dispose();
    auto& list = go->components_;
    // Searched only now, since the callbacks above may have changed the list; the erase frees the
    // component.
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroySceneObjects(detail::SceneRecord& scene) {
    // A few passes catch objects created by OnDestroy calls; roots already being destroyed (a
    // destroy in progress further up the stack) are left to finish there.
    constexpr int MAX_PASSES = 8;
    for (int pass = 0; pass < MAX_PASSES && !scene.Roots.empty(); ++pass) {
        std::vector<GameObject*> roots;
        for (auto& root : scene.Roots) {
            if (!root->destroying_) roots.push_back(root.get());
        }
        if (roots.empty()) break;
        for (GameObject* go : roots) {
            // An earlier destroy may have freed this root, so only its address is compared until
            // it is found in the list.
            bool stillRoot = std::any_of(scene.Roots.begin(), scene.Roots.end(), [go](auto& r) { return r.get() == go; });
            if (stillRoot) DestroyGameObject(go);
        }
    }
}

void Engine::MarkDontDestroyOnLoad(GameObject* go) {
    if (go->template_) return;
    if (go->parent_) {
        Log::Warning(fmt::format("DontDestroyOnLoad only works for root objects; '{}' has a parent", go->Name()));
        return;
    }
    scenes_->MoveRoot(go, scenes_->DontDestroyScene());
}

// --- instantiate ---

std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& src, CloneMap& map, bool root) {
    // Builds a detached copy, not yet registered or in a scene. Only the top object gets the
    // suffix: "Orc" with a child "Sword" becomes "Orc(Clone)" with "Sword".
    std::unique_ptr<GameObject> go(new GameObject(root ? src.name_ + "(Clone)" : src.name_));
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->activeSelf_ = src.activeSelf_;
    map.Add(&src, go.get());
    for (auto& c : src.components_) {
        std::unique_ptr<Component> copy;
        if (auto* t = dynamic_cast<const Transform*>(c.get())) {
            copy = std::make_unique<Transform>(*t);
        } else if (c->GetType().Clone) {
            copy = c->GetType().Clone(*c);
        } else {
            Log::Error(fmt::format("Instantiate: component type '{}' cannot be copied", c->GetType().Name));
            continue;
        }
        copy->gameObject_ = go.get();
        if (!go->transform_) go->transform_ = dynamic_cast<Transform*>(copy.get());
        map.Add(c.get(), copy.get());
        go->components_.push_back(std::move(copy));
    }
    for (auto& child : src.children_) {
        auto childCopy = CloneTree(*child, map, false);
        childCopy->parent_ = go.get();
        go->children_.push_back(std::move(childCopy));
    }
    return go;
}

GameObject* Engine::InstantiateTree(const GameObject& original, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation, bool worldPositionStays, CloneMap& map) {
    // While the world is torn down (the engine's destructor), nothing new is made: a component
    // whose OnDestroy makes something (an enemy's loot) gets nothing.
    if (shutDown_) return nullptr;
    GameObject* parentGo = parent ? parent->GetGameObject() : nullptr;
    if (parentGo && parentGo->template_) throw std::logic_error("Instantiate: the parent is a template");
    Vector3 worldPos = original.GetTransform()->Position();
    Quaternion worldRot = original.GetTransform()->Rotation();
    auto clone = CloneTree(original, map, true);
    GameObject* raw = clone.get();
    // Runs after the whole tree is copied, since a component may refer to an object that is cloned
    // later than itself.
    auto remap = [&map](GameObject* g) {
        for (auto& c : g->components_) {
            if (auto hook = c->GetType().AfterClone) Guarded(c.get(), "OnCloned", [&] { hook(*c, map); });
            Guarded(c.get(), "OnCloned", [&] { c->OnCloned(map); });
        }
    };
    PostOrder(raw, remap);
    if (parentGo) {
        raw->parent_ = parentGo;
        raw->SetSceneRecursive(parentGo->scene_);
        parentGo->children_.push_back(std::move(clone));
    } else {
        scenes_->AddRoot(nullptr, std::move(clone));
    }
    raw->TreeChanged();
    Transform* t = raw->GetTransform();
    // A given position wins, and without a rotation it sets Quaternion(1, 0, 0, 0), not the
    // original's. Otherwise worldPositionStays with a parent restores the original's world place,
    // and in the remaining case the copied transform is left as it is.
    if (position) {
        t->SetPosition(*position);
        t->SetRotation(rotation ? *rotation : Quaternion(1, 0, 0, 0));
    } else if (parentGo && worldPositionStays) {
        t->SetPosition(worldPos);
        t->SetRotation(worldRot);
    }
    // Registration and activation come last, so Awake and OnEnable already find the final parent,
    // scene and position.
    auto registerAll = [this](GameObject* g) {
        for (auto& c : g->components_) RegisterComponent(c.get());
    };
    PreOrder(raw, registerAll);
    if (raw->ActiveInHierarchy()) ActivateTree(raw);
    return raw;
}

GameObject* Instantiate(const GameObject& original) {
    return Instantiate(original, static_cast<Transform*>(nullptr), false);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Instantiate needs a running engine");
    CloneMap map;
    return engine->InstantiateTree(original, parent, nullptr, nullptr, worldPositionStays, map);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Instantiate needs a running engine");
    CloneMap map;
    return engine->InstantiateTree(original, parent, &position, &rotation, false, map);
}

GameObject* Instantiate(const std::function<void(GameObject&)>& build, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Instantiate needs a running engine");
    // The hold keeps ActivateComponent from waking components while `build` is still adding them.
    // RunGuarded stops a throw from `build`, so the release below is still reached and the object
    // is returned as far as it was built.
    engine->HoldLifecycle();
    GameObject* go = GameObject::Create();
    RunGuarded([go] { return fmt::format("Instantiate: building '{}' failed", go->Name()); }, [&] { build(*go); });
    engine->ReleaseLifecycle();
    if (parent) go->GetTransform()->SetParent(parent, false);
    if (go->ActiveInHierarchy()) engine->ActivateTree(go);
    return go;
}

// Clones the whole object that carries the component and returns the component's copy, found
// through the map. A component without an object gives null.
Component* InstantiateComponent(const Component& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation, bool worldPositionStays) {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Instantiate needs a running engine");
    GameObject* src = original.GetGameObject();
    if (!src) return nullptr;
    CloneMap map;
    engine->InstantiateTree(*src, parent, position, rotation, worldPositionStays, map);
    return map.Find(&original);
}

}  // namespace quillon::platform
