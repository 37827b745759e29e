/*
 * Runs an animator controller as a state machine, without posing anything. BuildLayers turns the
 * controller into runtime parameters and layers, index for index with the authored lists; names
 * are compared as hashes from there on. Each Advance moves the layers in order: it updates the
 * state's normalized time, fires the clip events passed, then lets TryTransition pick the next
 * state. Event receivers may change states or the controller in the middle of this, so such calls
 * raise generation_, and Advance drops the rest of its step when it sees a new value.
 */
#include "platform/animation/Animator.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {
namespace {

// Builds the lookup table for the reflected CRC-32, one entry per byte value, at compile time.
// Entry 128 shows the steps: seven shifts bring it down to 1, and the eighth finds the low bit set
// and leaves 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto CRC_TABLE = MakeCrcTable();

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Whether a point of the exit-time series (exit, exit + 1, ... when exit < 1) lies in the step.
bool PassesExitTime(double exit, double before, double after, bool fresh) {
    // The start of a step belongs to the step before it, so a point there counts only when the
    // state was just entered. Otherwise one point could be hit twice.
    auto hit = [&](double at) { return (fresh ? at >= before : at > before) && at <= after; };
    // An exit time of 1 or more is a single point: 2.5 is passed once, halfway through the third
    // cycle.
    if (exit >= 1.0) return hit(exit);
    if (after < before) return false;
    // Starts at the last point not after `before`. With exit 0.75 and a step from 1.5 to 1.8, k is
    // 0: 0.75 is no hit, then 1.75 is.
    double k = std::floor(before - exit);
    // Before the first point k would be negative: exit 0.75 and before 0.1 give -1. The series
    // starts at the exit time itself.
    if (k < 0) k = 0;
    // The first point after `before` is at most one further on, so three tries suffice however
    // long the step is; the third leaves room for rounding.
    for (int i = 0; i < 3; ++i, k += 1.0) {
        if (exit + k > after) break;
        if (hit(exit + k)) return true;
    }
    return false;
}

// An int parameter against an authored threshold, whose fraction is dropped. Compared as double:
// a threshold out of the int range (or not a number) matches no value instead of being cast.
bool IntMatches(int value, float threshold) {
    return static_cast<double>(value) == std::trunc(static_cast<double>(threshold));
}

}  // namespace

// Accepts the bare state name or the full "Layer.State" path.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == ShortNameHash || h == FullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == TagHash; }

// Shares the controller but not the progress: the copy gets parameters at their defaults and
// layers in their default states.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      KeepAnimatorStateOnDisable(other.KeepAnimatorStateOnDisable),
      controller_(other.controller_),
      speed_(other.speed_),
      updateMode_(other.updateMode_) {
    BuildLayers();
}

// Standard CRC-32 over the bytes of the name, so case matters. The cast to int makes about half of
// the results negative: "123456789" gives 0xCBF43926, which reads as -873187034. A negative id is
// therefore valid.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = CRC_TABLE[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// Starts over even when given the controller already in use. A null controller leaves no
// parameters and no layers.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    BuildLayers();
    ++generation_;
}

// The order matters: ResetParameters needs params_ filled, and ResetStates looks up default states
// through the Keys of layers_. Both index the controller's lists with the same positions, so the
// authored lists must not change size or order afterwards.
void Animator::BuildLayers() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    // The clips are shared, so this sorts them for their other users too.
    for (auto& clip : controller_->AnimationClips()) clip->SortEvents();
    for (const auto& p : controller_->Parameters) {
        Param param;
        param.Name = p.Name;
        param.Hash = StringToHash(p.Name);
        param.Type = p.Type;
        params_.push_back(std::move(param));
    }
    ResetParameters();
    for (const auto& l : controller_->Layers) {
        Layer layer;
        for (const auto& s : l.States) {
            layer.Keys.push_back(StateKey{StringToHash(s.Name), StringToHash(l.Name + "." + s.Name), StringToHash(s.Tag)});
        }
        layers_.push_back(std::move(layer));
    }
    ResetStates();
}

void Animator::ResetParameters() {
    if (!controller_) return;
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const auto& p = controller_->Parameters[i];
        params_[i].Float = p.DefaultFloat;
        params_[i].Int = p.DefaultInt;
        // A trigger starts unset, whatever default was authored.
        params_[i].Bool = p.Type == AnimatorControllerParameterType::Trigger ? false : p.DefaultBool;
    }
}

// Puts each layer in its default state at time 0. It doesn't raise generation_, so a caller that
// an event can reach has to do that itself.
void Animator::ResetStates() {
    if (!controller_) return;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const auto& l = controller_->Layers[i];
        Layer& layer = layers_[i];
        layer.Weight = i == 0 ? 1.0f : l.DefaultWeight;
        // -1 marks a layer without states, which Advance skips. A default state that can't be
        // found falls back to the first one.
        int state = l.States.empty() ? -1 : 0;
        if (!l.DefaultState.empty()) {
            const int found = FindStateIndex(static_cast<int>(i), l.DefaultState);
            if (found >= 0) state = found;
        }
        layer.State = state;
        layer.NormalizedTime = 0.0;
        layer.Fresh = true;
    }
}

// Restores parameters, states and layer weights to the controller's defaults while keeping the
// controller.
void Animator::Rebind() {
    ResetParameters();
    ResetStates();
    ++generation_;
}

void Animator::WarnOnce(std::string key, const std::string& message) const {
    // The key decides, not the text: a second message under a known key is dropped.
    if (warned_.insert(std::move(key)).second) Log::Warning(message);
}

// Finds a parameter by hash and insists on its type, so SetBool on a trigger warns and changes
// nothing. The result points into params_ and is valid until BuildLayers runs again.
const Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type,
                                           std::string_view nameForLog) const {
    // The hit is the every-frame path: texts are made only for a warning.
    const Param* found = nullptr;
    for (const auto& p : params_) {
        if (p.Hash == hash) {
            found = &p;
            break;
        }
    }
    if (controller_ && found && found->Type == type) return found;
    const std::string objectName = GetGameObject() ? GetGameObject()->Name() : std::string();
    if (!controller_) {
        WarnOnce("no-controller", fmt::format("Animator '{}' is not playing an AnimatorController", objectName));
        return nullptr;
    }
    // Callers that pass an id have no name to show, so the hash stands in. The same problem
    // reached by name and by id therefore logs once for each.
    const std::string label = nameForLog.empty() ? fmt::format("#{}", hash) : std::string(nameForLog);
    if (found) {
        WarnOnce("type:" + label, fmt::format("Animator '{}': parameter '{}' is a {}, not a {}", objectName, label,
                                              TypeName(found->Type), TypeName(type)));
        return nullptr;
    }
    WarnOnce("missing:" + label, fmt::format("Animator '{}': parameter '{}' does not exist", objectName, label));
    return nullptr;
}

Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type, std::string_view nameForLog) {
    // The cast is allowed because this overload runs on a non-const Animator, whose params_ may be
    // modified.
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(hash, type, nameForLog));
}

// A trigger is kept in the Bool member and stays set until a transition uses it, ResetTrigger
// clears it or the parameters are reset.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Trigger, name)) p->Bool = true;
}
// The id must come from StringToHash; passing it saves hashing the name on each call.
void Animator::SetTrigger(int id) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Trigger, {})) p->Bool = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Trigger, name)) p->Bool = false;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Trigger, {})) p->Bool = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Bool, name)) p->Bool = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Bool, {})) p->Bool = value;
}
// A missing parameter or one of another type reads as false, after the warning from FindParam. The
// number getters return 0 likewise.
bool Animator::GetBool(std::string_view name) const {
    const auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Bool, name);
    return p && p->Bool;
}
bool Animator::GetBool(int id) const {
    const auto* p = FindParam(id, AnimatorControllerParameterType::Bool, {});
    return p && p->Bool;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Float, name)) p->Float = value;
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Float, {})) p->Float = value;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Float, name);
    return p ? p->Float : 0.0f;
}
float Animator::GetFloat(int id) const {
    const auto* p = FindParam(id, AnimatorControllerParameterType::Float, {});
    return p ? p->Float : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Int, name)) p->Int = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Int, {})) p->Int = value;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Int, name);
    return p ? p->Int : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = FindParam(id, AnimatorControllerParameterType::Int, {});
    return p ? p->Int : 0;
}
// Checks the name alone, whatever the type, and logs nothing, so it suits probing for optional
// parameters.
bool Animator::HasParameter(std::string_view name) const {
    const int h = StringToHash(name);
    for (const auto& p : params_) {
        if (p.Hash == h) return true;
    }
    return false;
}

// Matches the bare name or the full path and returns the first hit, or -1. The index is good for
// both Keys and the authored States.
int Animator::FindStateIndex(int layer, const std::string& name) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const int h = StringToHash(name);
    const auto& keys = layers_[static_cast<std::size_t>(layer)].Keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].ShortHash == h || keys[i].FullHash == h) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasState(int layer, int stateId) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    for (const auto& k : layers_[static_cast<std::size_t>(layer)].Keys) {
        if (k.ShortHash == stateId || k.FullHash == stateId) return true;
    }
    return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayHash(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    PlayHash(stateNameHash, layer, normalizedTime, {});
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
    (void)normalizedDuration;
    // There is no blending: the new state takes over at once, and the offset becomes its start
    // time.
    Play(stateName, layer, normalizedTimeOffset);
}

// Turns an offset in seconds into the normalized time that PlayHash expects: 0.2 seconds into a
// 0.8 second clip is 0.25. The clip length has to be known first, hence the search for the state
// here.
void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer, float fixedTimeOffset) {
    (void)fixedDuration;
    const int h = StringToHash(stateName);
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        if ((layer >= 0 && li != layer) || !HasState(li, h)) continue;
        for (std::size_t si = 0; si < layers_[static_cast<std::size_t>(li)].Keys.size(); ++si) {
            const auto& k = layers_[static_cast<std::size_t>(li)].Keys[si];
            if (k.ShortHash != h && k.FullHash != h) continue;
            // controller_ is set whenever this is reached, since layers_ is empty without one.
            const auto& state = controller_->Layers[static_cast<std::size_t>(li)].States[si];
            // A state without a clip counts as one second long, as it does in Advance.
            const float length = state.Motion ? state.Motion->Length : 1.0f;
            PlayHash(h, li, length > 0 ? fixedTimeOffset / length : 0.0f, stateName);
            return;
        }
    }
    // No layer has the state; PlayHash logs the reason.
    PlayHash(h, layer, 0.0f, stateName);
}

// Starts the first state matching the hash. A negative layer searches all layers in order and
// changes only the first one that has it.
void Animator::PlayHash(int hash, int layer, float normalizedTime, std::string_view nameForLog) {
    const std::string objectName = GetGameObject() ? GetGameObject()->Name() : std::string();
    const std::string label = nameForLog.empty() ? fmt::format("#{}", hash) : std::string(nameForLog);
    if (!controller_) {
        WarnOnce("no-controller", fmt::format("Animator '{}' is not playing an AnimatorController", objectName));
        return;
    }
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        const auto& keys = layers_[static_cast<std::size_t>(li)].Keys;
        for (std::size_t si = 0; si < keys.size(); ++si) {
            if (keys[si].ShortHash != hash && keys[si].FullHash != hash) continue;
            Layer& l = layers_[static_cast<std::size_t>(li)];
            double start = 0.0;
            // Negative infinity means that no start time was asked for: the current state goes on
            // undisturbed and another state starts at 0. Any explicit time, even 0, restarts the
            // current state.
            if (std::isinf(normalizedTime) && normalizedTime < 0) {
                if (l.State == static_cast<int>(si)) return;  // already playing: goes on
            } else if (!std::isnan(normalizedTime)) {
                start = normalizedTime;
            }
            EnterState(li, static_cast<int>(si), start);
            // When an event made this call, the running Advance stops here, so the new state isn't
            // moved or left again in the same step.
            ++generation_;
            return;
        }
    }
    // Logged on each call, unlike the parameter warnings.
    Log::Warning(fmt::format("Animator '{}': state '{}' could not be found{}", objectName, label,
                             layer >= 0 ? fmt::format(" in layer {}", layer) : std::string()));
}

void Animator::EnterState(int layer, int state, double normalizedTime) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    l.State = state;
    l.NormalizedTime = normalizedTime;
    // Makes the next step include its starting point, so events and exit times lying exactly at
    // the start are not missed.
    l.Fresh = true;
}

// Null without a controller, for a layer out of range or for a layer without states. The pointer
// refers to the controller's own data and must not outlive it.
const AnimatorState* Animator::StateOf(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.State < 0) return nullptr;
    return &controller_->Layers[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(l.State)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* state = StateOf(layer);
    if (!state) return info;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    const StateKey& key = l.Keys[static_cast<std::size_t>(l.State)];
    info.ShortNameHash = key.ShortHash;
    info.FullPathHash = key.FullHash;
    info.TagHash = key.TagHash;
    // Not wrapped: 2.25 means a quarter into the third cycle.
    info.NormalizedTime = static_cast<float>(l.NormalizedTime);
    const float clipLength = state->Motion ? state->Motion->Length : 1.0f;
    info.Speed = state->Speed;
    // Playing time at the state's own speed: a 0.8 second clip at speed 2 lasts 0.4. A state at
    // speed 0 never ends. The animator's overall speed is not counted in.
    info.Length = state->Speed != 0.0f ? clipLength / std::fabs(state->Speed) : std::numeric_limits<float>::infinity();
    info.Loop = state->Motion && state->Motion->Loop;
    return info;
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->Layers.size())) return {};
    return controller_->Layers[static_cast<std::size_t>(layer)].Name;
}

// Compares the exact name and returns -1 when there is no such layer or no controller.
int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < controller_->Layers.size(); ++i) {
        if (controller_->Layers[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Warning(fmt::format("Animator '{}': no layer {} to weigh", GetGameObject() ? GetGameObject()->Name() : "",
                                 layer));
        return;
    }
    if (layer == 0) return;  // the base layer always weighs 1
    layers_[static_cast<std::size_t>(layer)].Weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    // A layer out of range weighs 0, without the warning that SetLayerWeight gives.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].Weight;
}

// True when all conditions hold, and so for an empty list, which leaves the decision to the exit
// time. It changes nothing; triggers are cleared separately.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.Conditions) {
        const int h = StringToHash(c.Parameter);
        const Param* p = nullptr;
        for (const auto& q : params_) {
            if (q.Hash == h) {
                p = &q;
                break;
            }
        }
        // An unknown parameter fails the transition, without a log.
        if (!p) return false;
        const bool isNumber = p->Type == AnimatorControllerParameterType::Float || p->Type == AnimatorControllerParameterType::Int;
        // For a bool or trigger this picks up the unused Int; the isNumber tests below keep it out
        // of the result.
        const double value = p->Type == AnimatorControllerParameterType::Float ? p->Float : p->Int;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                if (isNumber || !p->Bool) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (isNumber || p->Bool) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Strict comparison: a value equal to the threshold is neither greater nor less,
                // and a NaN on either side fails.
                if (!isNumber || !(value > c.Threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!isNumber || !(value < c.Threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // Equality is for int parameters; a float fails both this and NotEqual. With a
                // threshold of 2.7, the value 2 is equal.
                if (p->Type != AnimatorControllerParameterType::Int || !IntMatches(p->Int, c.Threshold)) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (p->Type != AnimatorControllerParameterType::Int || IntMatches(p->Int, c.Threshold)) return false;
                break;
        }
    }
    return true;
}

// Clears the triggers named by a transition that is being taken; plain bools keep their value.
// Parameters are shared by all layers, so a trigger used by one layer is gone for the layers after
// it in the same step.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const auto& c : t.Conditions) {
        const int h = StringToHash(c.Parameter);
        for (auto& p : params_) {
            if (p.Hash == h && p.Type == AnimatorControllerParameterType::Trigger) p.Bool = false;
        }
    }
}

// Takes at most one transition for the layer. `before`, `after` and `fresh` describe the step just
// made and serve the exit time test.
bool Animator::TryTransition(int layer, double before, double after, bool fresh) {
    const auto& authored = controller_->Layers[static_cast<std::size_t>(layer)];
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    auto attempt = [&](const AnimatorStateTransition& t, bool anyState) {
        if (t.Conditions.empty() && !t.HasExitTime) return false;  // never taken
        int destination = -1;
        // An empty destination leads back to the layer's default state, or to the first state if
        // none is named.
        if (t.Destination.empty()) {
            destination = authored.DefaultState.empty() ? 0 : FindStateIndex(layer, authored.DefaultState);
        } else {
            destination = FindStateIndex(layer, t.Destination);
        }
        if (destination < 0 || destination >= static_cast<int>(authored.States.size())) return false;
        // The self rule is for any-state transitions. Without it, one whose condition stays true
        // would restart its own state on each step.
        if (anyState && destination == l.State && !t.CanTransitionToSelf) return false;
        if (t.HasExitTime && !PassesExitTime(t.ExitTime, before, after, fresh)) return false;
        if (!ConditionsHold(t)) return false;
        // Reached after all tests have passed, so a refused transition leaves its triggers set for
        // a later step.
        ConsumeTriggers(t);
        EnterState(layer, destination, t.Offset);
        return true;
    };
    // Any-state transitions come before those of the current state, and within a list the first
    // that passes wins.
    for (const auto& t : authored.AnyStateTransitions) {
        if (attempt(t, true)) return true;
    }
    if (l.State < 0) return false;
    const auto& transitions = authored.States[static_cast<std::size_t>(l.State)].Transitions;
    for (const auto& t : transitions) {
        if (attempt(t, false)) return true;
    }
    return false;
}

void Animator::Update() {
    Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_) return;
    const double step = static_cast<double>(deltaSeconds) * speed_;
    // Also keeps the authored states alive, as `state` below refers into them.
    const auto keep = controller_;  // an event may swap the controller away
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        // Read anew for each layer, before anything that can call game code.
        const unsigned generation = generation_;
        Layer& l = layers_[li];
        if (l.State < 0) continue;
        const AnimatorState& state = controller_->Layers[li].States[static_cast<std::size_t>(l.State)];
        // A state without a clip lasts one second; a clip of no length is over at once.
        const double length = !state.Motion ? 1.0 : std::max(0.0f, state.Motion->Length);
        const double before = l.NormalizedTime;
        double after = before;
        if (length > 0) {
            // Normalized time counts clip lengths: 0.1 seconds of a 0.8 second clip at speed 1
            // adds 0.125.
            after = before + step * state.Speed / length;
        } else if (step * state.Speed != 0.0) {
            // There is no length to divide by, so any movement jumps to 1, the end, and later
            // steps stay there. This lets exit times up to 1 be reached.
            after = std::max(before, 1.0);
        }
        const bool fresh = l.Fresh;
        // Written before events fire, so a state started by a receiver keeps its own time and
        // fresh mark.
        l.NormalizedTime = after;
        l.Fresh = false;

        GameObject* go = GetGameObject();
        // A layer above the base at weight 0 fires no events, though its time and transitions go
        // on. Reverse play fires none either.
        if (state.Motion && go && (li == 0 || l.Weight > 0.0f) && after >= before) {
            const double len = state.Motion->Length;
            const std::shared_ptr<AnimationClip> clip = state.Motion;
            bool interrupted = false;
            // Events are timed in seconds, so the normalized step is scaled back: 1.0 to 1.5 of a
            // 0.8 second clip is 0.8 to 1.2.
            FireClipEvents(*go, *clip, before * len, after * len, fresh, clip->Loop, eventWarned_, [&] {
                interrupted = generation_ != generation || controller_ != keep || IsDestroyRequested();
                return !interrupted;
            });
            // `l` and `state` may no longer be valid, since the layers can have been rebuilt. The
            // transitions and the remaining layers wait for the next step.
            if (interrupted) return;
        }
        // Runs after the events, so a parameter set by a receiver counts in this same step. The
        // state entered here first moves on the next step; time left over is not carried into it.
        TryTransition(static_cast<int>(li), before, after, fresh);
    }
}

void Animator::OnDisable() {
    // Without the flag, states, times and layer weights go back to their defaults. Parameters keep
    // their values in both cases.
    if (!KeepAnimatorStateOnDisable) ResetStates();
    ++generation_;  // hidden from an event: the rest of that step (events, transitions) is off
}

QUILLON_ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime)

void Animator::Reflect(Reflection<Animator>& r) {
    // The controller is assigned through its setter, so that setting it by reflection also
    // rebuilds the parameters and layers.
    r.Property("Controller", &Animator::GetRuntimeAnimatorController, &Animator::SetRuntimeAnimatorController)
        .Property("Speed", &Animator::Speed, &Animator::SetSpeed)
        .Property("UpdateMode", &Animator::UpdateMode, &Animator::SetUpdateMode)
        .Field("KeepAnimatorStateOnDisable", &Animator::KeepAnimatorStateOnDisable)
        .Method("Rebind", &Animator::Rebind);
}

}  // namespace quillon::platform
