#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object/ComponentRegistry.h"
#include "platform/log/RunGuarded.h"
#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/loop/Scheduler.h"
#include "platform/loop/Time.h"

namespace quillon::platform {

class Behaviour;
class Component;
class GameObject;
class Transform;
namespace detail {
class SceneSystem;
struct SceneRecord;
}  // namespace detail

// Points in the frame where other modules plug in (physics, input, navigation, tweens, drawing).
enum class EnginePhase {
    Physics,       // each fixed step, after FixedUpdate
    Input,         // before Start and Update
    PreUpdate,     // after input, before Start and Update
    Tweens,        // after the routines resume
    PostLateUpdate,// after LateUpdate
    Draw,          // desktop front end
    FrameEnd,      // after scene operations: the frame is over
    Count
};

// The frame loop and the world it runs. One engine is current at a time (tests make one each);
// the static APIs (Time, SceneManager, Destroy, Find) act on it.
//
// A frame: fixed steps (FixedUpdate, physics, fixed-step routines), input, Start then Update in
// creation order, routines, tweens, LateUpdate, drawing, end-of-frame routines, deferred
// destroys (OnDisable then OnDestroy, children first), scene operations.
class Engine {
public:
    static constexpr double HEADLESS_FRAME = 1.0 / 60.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame of `deltaSeconds` unscaled time.
    void Step(double deltaSeconds = HEADLESS_FRAME);
    // Whole frames of `frameSeconds` until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, double frameSeconds = HEADLESS_FRAME);
    // One frame measured by the wall clock since the previous call (desktop).
    void StepRealtime();

    DisposablePtr AddPhaseHook(EnginePhase phase, std::function<void()> hook);
    // A process-wide module (one without an engine service of its own, such as the outside SDKs)
    // plugs into every engine made afterwards: `install` runs at the end of each engine's
    // constructor, so the hooks it adds come first in their phase. Modules last the whole run.
    static void RegisterModule(std::function<void(Engine&)> install);

    // One world-wide service of each type (physics world, navigation, tweens, input...), made on
    // first use and destroyed with the engine after all objects are gone.
    template <class T>
    T& Service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            auto made = std::make_shared<T>(*this);
            slot = made;
            serviceOrder_.push_back(made);
            return *made;
        }
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Application notifications, sent to active and enabled behaviours in hierarchy order.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    // Sets the quitting flag, runs quit listeners and OnApplicationQuit, then destroys every object.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    // True while the destructor tears the world down: nothing new is made then, and assets
    // (templates) may already be gone.
    bool IsShuttingDown() const { return shutDown_; }
    DisposablePtr AddQuitListener(std::function<void()> listener);

    TimeState& GetTimeState() { return time_; }
    detail::Scheduler& GetScheduler() { return scheduler_; }
    detail::SceneSystem& Scenes() { return *scenes_; }
    bool InFrame() const { return inFrame_; }

    // --- used by the object model ---
    void RequestDestroy(Object* obj, float delaySeconds);
    void DestroyNow(Object* obj);
    void MarkDontDestroyOnLoad(GameObject* go);
    void RegisterComponent(Component* component);
    void ActivateComponent(Component* component);
    GameObject* InstantiateTree(const GameObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation, bool worldPositionStays, CloneMap& map);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void HoldLifecycle() { ++lifecycleHold_; }
    void ReleaseLifecycle() { --lifecycleHold_; }
    bool LifecycleHeld() const { return lifecycleHold_ > 0; }
    void DestroySceneObjects(detail::SceneRecord& scene);
    // Logs an exception raised by a component's call; the frame goes on.
    static void LogComponentException(const Component* c, const char* call, std::string_view what);
    // Runs one call into a component: an exception it throws is logged as
    // "<Type>.<Call> on '<object>': <message>" and the caller goes on. Returns whether it ran to its end.
    template <class Fn>
    static bool RunComponentCall(const Component* c, const char* call, Fn&& fn) {
        return RunGuardedWith(std::forward<Fn>(fn),
                              [c, call](const std::string& what) { LogComponentException(c, call, what); });
    }

private:
    friend class Behaviour;  // a behaviour freed while still registered leaves the frame lists
    void RunFixedSteps();
    void RunStarts();
    void RunHooks(EnginePhase phase);
    void RunDestroys();
    void Compact();
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    void Unregister(Behaviour* b);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map, bool root);
    void ForEachActiveBehaviour(const std::function<void(Behaviour&)>& fn);

    struct Hook {
        std::function<void()> Fn;
        bool Removed = false;
    };
    struct DelayedDestroy {
        Ref<Object> Target;
        double At;
    };

    Engine* previous_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;  // destroyed last made, first
    TimeState time_;
    detail::Scheduler scheduler_;
    std::unique_ptr<detail::SceneSystem> scenes_;
    std::vector<Behaviour*> updates_;
    std::vector<Behaviour*> lateUpdates_;
    std::vector<Behaviour*> fixedUpdates_;
    std::vector<Behaviour*> pendingStart_;
    bool listsDirty_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyScratch_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::shared_ptr<Hook>> hooks_[static_cast<int>(EnginePhase::Count)];
    std::vector<std::pair<int, std::function<void()>>> quitListeners_;
    // Quit listener handles hold it weakly: disposing one after the engine is gone does nothing.
    std::shared_ptr<Engine*> self_ = std::make_shared<Engine*>(this);
    int lifecycleHold_ = 0;
    bool inFrame_ = false;
    bool quitting_ = false;
    bool shutDown_ = false;
    std::chrono::steady_clock::time_point lastRealtime_{};
    bool realtimeStarted_ = false;
};

}  // namespace quillon::platform
