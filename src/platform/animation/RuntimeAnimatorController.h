#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string Name;
    AnimatorControllerParameterType Type = AnimatorControllerParameterType::Float;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0.0f;
};

// A move to another state of the same layer. It needs conditions, an exit time, or both; all
// conditions must hold, and with an exit time only as the state's normalized time passes it
// (every loop when ExitTime < 1). Triggers it tests are used up. Blending is not modelled: the
// destination starts at once, at normalized time Offset.
struct AnimatorStateTransition {
    std::string Destination;  // empty: the layer's default state (an exit)
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    float Duration = 0.0f;  // kept for authoring; not blended
    float Offset = 0.0f;
    bool CanTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string Name;
    std::string Tag;
    std::shared_ptr<AnimationClip> Motion;  // may be empty (a state with no clip lasts one unit)
    float Speed = 1.0f;
    std::vector<AnimatorStateTransition> Transitions;
};

struct AnimatorControllerLayer {
    std::string Name = "Base Layer";
    float DefaultWeight = 0.0f;  // the base layer always weighs 1
    std::string DefaultState;    // empty: the first state
    std::vector<AnimatorState> States;
    std::vector<AnimatorStateTransition> AnyStateTransitions;
};

// Authored animator data shared by every animator that uses it.
// Content keeps controllers in assets/AnimatorControllers/ (see content/README.md); states
// name their clips, which live in assets/AnimationClips/.
class RuntimeAnimatorController : public Asset {
    QUILLON_ASSET(RuntimeAnimatorController)

public:
    static constexpr std::string_view CONTENT_FOLDER = "AnimatorControllers";
    static void Reflect(Reflection<RuntimeAnimatorController>& r);

    std::vector<AnimatorControllerParameter> Parameters;
    std::vector<AnimatorControllerLayer> Layers;

    static std::shared_ptr<RuntimeAnimatorController> Create(std::string name) {
        auto c = std::make_shared<RuntimeAnimatorController>();
        c->SetName(std::move(name));
        return c;
    }

    // Every clip of every state, each once.
    std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;

    // Builders for code-made controllers (tests, tools).
    AnimatorControllerLayer& AddLayer(std::string name, float defaultWeight = 0.0f);
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> motion, int layer = 0);
    void AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorState* FindState(const std::string& name, int layer = 0);
};

}  // namespace quillon::platform
