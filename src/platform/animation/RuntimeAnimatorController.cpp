/*
 * Builds and queries an animator controller, which is a plain tree of layers, each holding its own
 * states. The builder methods append to the vectors of that tree and hand back references into
 * them, while the lookups walk the same vectors. The reflection lists at the end name the members
 * of the structs involved, down from the controller's Parameters and Layers. States are addressed
 * by layer index plus name.
 */
#include "platform/animation/RuntimeAnimatorController.h"

#include "platform/content/Reflection.h"

#include <algorithm>
#include <stdexcept>

namespace quillon::platform {

std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::AnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const auto& layer : Layers) {
        for (const auto& state : layer.States) {
            // Clips are compared by pointer, so two separately loaded clips with equal contents
            // both appear. The result keeps the order of first use.
            if (state.Motion && std::find(out.begin(), out.end(), state.Motion) == out.end()) {
                out.push_back(state.Motion);
            }
        }
    }
    return out;
}

AnimatorControllerLayer& RuntimeAnimatorController::AddLayer(std::string name, float defaultWeight) {
    AnimatorControllerLayer layer;
    layer.Name = std::move(name);
    layer.DefaultWeight = defaultWeight;
    Layers.push_back(std::move(layer));
    // The reference points into Layers, so adding another layer may move the storage and leave it
    // dangling.
    return Layers.back();
}

AnimatorState& RuntimeAnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> motion,
                                                   int layer) {
    // Runs before the range check so that index 0 works on an empty controller.
    if (Layers.empty()) AddLayer("Base Layer", 1.0f);
    if (layer < 0 || layer >= static_cast<int>(Layers.size())) throw std::out_of_range("no such animator layer");
    AnimatorState state;
    state.Name = std::move(name);
    state.Motion = std::move(motion);
    auto& states = Layers[static_cast<std::size_t>(layer)].States;
    states.push_back(std::move(state));
    // Valid until the next state is added to this layer, or a layer is added.
    return states.back();
}

void RuntimeAnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.Name = std::move(name);
    p.Type = type;
    Parameters.push_back(std::move(p));
}

AnimatorState* RuntimeAnimatorController::FindState(const std::string& name, int layer) {
    if (layer < 0 || layer >= static_cast<int>(Layers.size())) return nullptr;
    for (auto& s : Layers[static_cast<std::size_t>(layer)].States) {
        // Names are not checked for duplicates when added; the first match wins and hides later
        // ones.
        if (s.Name == name) return &s;
    }
    return nullptr;
}

// Members are listed by hand here, so one added to a struct in the header does not join these
// lists by itself.
QUILLON_ENUM_NAMES(AnimatorControllerParameterType, Float, Int, Bool, Trigger)
QUILLON_ENUM_NAMES(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)
QUILLON_FIELDS_OF(AnimatorControllerParameter, Name, Type, DefaultFloat, DefaultInt, DefaultBool)
QUILLON_FIELDS_OF(AnimatorCondition, Mode, Parameter, Threshold)
QUILLON_FIELDS_OF(AnimatorStateTransition, Destination, Conditions, HasExitTime, ExitTime, Duration, Offset,
                  CanTransitionToSelf)
QUILLON_FIELDS_OF(AnimatorState, Name, Tag, Motion, Speed, Transitions)
QUILLON_FIELDS_OF(AnimatorControllerLayer, Name, DefaultWeight, DefaultState, States, AnyStateTransitions)

void RuntimeAnimatorController::Reflect(Reflection<RuntimeAnimatorController>& r) {
    r.Field("Parameters", &RuntimeAnimatorController::Parameters).Field("Layers", &RuntimeAnimatorController::Layers);
}

}  // namespace quillon::platform
