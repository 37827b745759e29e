#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/animation/RuntimeAnimatorController.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Where one layer of an animator stands.
struct AnimatorStateInfo {
    int ShortNameHash = 0;
    int FullPathHash = 0;
    int TagHash = 0;
    float NormalizedTime = 0.0f;  // whole part: loops done; keeps growing past 1 for clips that do not loop
    float Length = 0.0f;          // seconds of one pass at the state's speed
    float Speed = 1.0f;
    bool Loop = false;

    // The state's own name, or "Layer.State".
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// Runs a RuntimeAnimatorController: per layer one current state whose clip time advances each
// frame (scaled time, or unscaled in UnscaledTime mode), animation events at their clip times,
// and transitions on parameters and exit times. Nothing is posed or drawn.
class Animator : public Behaviour {
    QUILLON_COMPONENT(Animator)

public:
    static void Reflect(Reflection<Animator>& r);
    static constexpr float NO_TIME = -std::numeric_limits<float>::infinity();

    Animator() = default;
    Animator(const Animator& other);

    // Name hash used by the by-hash overloads (CRC-32 of the text).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<RuntimeAnimatorController>& GetRuntimeAnimatorController() const { return controller_; }
    // A swap starts over: default states at time 0, parameters and layer weights at their defaults.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    bool HasParameter(std::string_view name) const;
    int ParameterCount() const { return static_cast<int>(params_.size()); }

    // layer -1: the first layer that has the state. NO_TIME: a state already playing goes on,
    // another starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = NO_TIME);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = NO_TIME);
    // Cross fades are not blended: they play the destination at once.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = NO_TIME);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    bool HasState(int layer, int stateId) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const { (void)layer; return {}; }
    bool IsInTransition(int layer) const { (void)layer; return false; }

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // Off (the default): hiding the object puts every layer back to its default state.
    bool KeepAnimatorStateOnDisable = false;
    bool IsInitialized() const { return controller_ != nullptr; }

    // Advances by `deltaSeconds` (before Speed), firing events and transitions. The frame loop
    // calls it from Update.
    void Advance(float deltaSeconds);
    // Back to default states and parameter values.
    void Rebind();

    void Update() override;
    void OnDisable() override;

private:
    struct Param {
        std::string Name;
        int Hash = 0;
        AnimatorControllerParameterType Type = AnimatorControllerParameterType::Float;
        float Float = 0.0f;
        int Int = 0;
        bool Bool = false;
    };
    struct StateKey {
        int ShortHash = 0;
        int FullHash = 0;
        int TagHash = 0;
    };
    struct Layer {
        int State = -1;
        double NormalizedTime = 0.0;
        bool Fresh = true;  // just entered: events at the entry time still fire
        float Weight = 0.0f;
        std::vector<StateKey> Keys;
    };

    void BuildLayers();
    void ResetStates();
    void ResetParameters();
    Param* FindParam(int hash, AnimatorControllerParameterType type, std::string_view nameForLog);
    const Param* FindParam(int hash, AnimatorControllerParameterType type, std::string_view nameForLog) const;
    void WarnOnce(std::string key, const std::string& message) const;
    void PlayHash(int hash, int layer, float normalizedTime, std::string_view nameForLog);
    void EnterState(int layer, int state, double normalizedTime);
    int FindStateIndex(int layer, const std::string& name) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    bool TryTransition(int layer, double before, double after, bool fresh);
    const AnimatorState* StateOf(int layer) const;

    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::vector<Param> params_;
    std::vector<Layer> layers_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    unsigned generation_ = 0;  // bumps whenever a state is entered from outside the step
    mutable std::set<std::string> warned_;
    std::set<std::string> eventWarned_;
};

}  // namespace quillon::platform
