#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reactive/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/input/InputSystem.h"

namespace quillon::platform {

class InputActionMap;
class InputActionAsset;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// One binding of an action to a control path, or a composite ("2DVector", "1DAxis") followed by
// its parts. Groups are the control-scheme names it belongs to, separated by ';'.
struct InputBinding {
    std::string Name;
    std::string Id;
    std::string Path;
    std::string Interactions;
    std::string Processors;
    std::string Groups;
    std::string Action;
    bool IsComposite = false;
    bool IsPartOfComposite = false;

    // A mask that lets through the bindings of one group (a control scheme's binding group).
    static InputBinding MaskByGroup(std::string group);
    bool InGroup(std::string_view group) const;
};

// A named set of devices with its binding group ("Keyboard", "Gamepad").
struct InputControlScheme {
    struct DeviceRequirement {
        std::string ControlPath;  // "<Keyboard>"
        bool IsOptional = false;
        bool IsOR = false;
    };
    std::string Name;
    std::string BindingGroup;
    std::vector<DeviceRequirement> DeviceRequirements;

    bool SupportsDevice(const InputDevice& device) const;
    // Every required device is present (an OR group needs one of its members).
    bool IsSatisfiedBy(const InputSystem& system) const;
};

// A game action fed by bindings. While enabled it is updated each frame in the input phase: its
// value is that of the binding actuated most, after processors. Buttons start and perform when
// pressed past half way and cancel when released; values start and perform when they leave zero,
// perform on each change and cancel when back at zero; pass-through actions perform on every change.
class InputAction {
public:
    struct CallbackContext {
        InputAction* Action = nullptr;
        InputActionPhase Phase = InputActionPhase::Waiting;
        double Time = 0.0;
        double StartTime = 0.0;
        template <class T>
        T ReadValue() const {
            return Action->ReadValue<T>();
        }
        bool Started() const { return Phase == InputActionPhase::Started; }
        bool Performed() const { return Phase == InputActionPhase::Performed; }
        bool Canceled() const { return Phase == InputActionPhase::Canceled; }
    };
    using Listener = Event<const CallbackContext&>;

    InputAction(std::string name = "", InputActionType type = InputActionType::Value, std::string binding = "",
                std::string interactions = "", std::string processors = "", std::string expectedControlType = "");
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionType Type() const { return type_; }
    const std::string& ExpectedControlType() const { return expectedControlType_; }
    const std::string& Processors() const { return processors_; }
    const std::string& Interactions() const { return interactions_; }
    bool InitialStateCheck() const { return initialStateCheck_; }
    void SetInitialStateCheck(bool check) { initialStateCheck_ = check; }
    InputActionMap* ActionMap() const { return map_; }

    void Enable();
    void Disable();
    bool Enabled() const { return enabled_; }

    // float: the value (a vector's length); Vector2: the value (a float in x); int: rounded; bool: pressed.
    template <class T>
    T ReadValue() const;
    InputActionPhase Phase() const { return phase_; }
    bool Triggered() const { return WasPerformedThisFrame(); }
    bool WasPerformedThisFrame() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool IsPressed() const { return pressed_; }
    bool IsInProgress() const { return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed; }

    Listener Started;
    Listener Performed;
    Listener Canceled;

    const std::vector<InputBinding>& Bindings() const { return bindings_; }
    InputAction& AddBinding(std::string path, std::string interactions = "", std::string processors = "",
                            std::string groups = "");
    // AddCompositeBinding("2DVector").With("Up", "<Keyboard>/w").With(...)
    class CompositeSyntax {
    public:
        CompositeSyntax& With(std::string part, std::string path, std::string groups = "", std::string processors = "");

    private:
        friend class InputAction;
        explicit CompositeSyntax(InputAction& a) : action_(a) {}
        InputAction& action_;
    };
    CompositeSyntax AddCompositeBinding(std::string composite, std::string interactions = "", std::string processors = "");

    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);

    // --- used by the input system and maps ---
    void UpdateState(InputSystem& system);
    void DetachSystem() { system_ = nullptr; }
    void MarkBindingsChanged() { resolved_ = false; }

    struct Processor {
        enum class Kind { Scale, ScaleVector2, Invert, InvertVector2, Clamp, Normalize, NormalizeVector2, AxisDeadzone, StickDeadzone };
        Kind What = Kind::Scale;
        float A = 1.0f;
        float B = 1.0f;
    };

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputActionAssetReader;
    struct Part {
        ControlRef Control;
        std::vector<Processor> Processors;
        int Role = -1;  // 2DVector: 0 up, 1 down, 2 left, 3 right; 1DAxis: 0 negative, 1 positive
        bool Active = true;
    };
    struct Entry {
        bool Composite = false;
        int CompositeKind = 0;  // 0 2DVector, 1 1DAxis
        int Mode = 0;           // 2DVector: 0 digital normalized, 1 digital, 2 analog
        ControlRef Control;
        std::vector<Processor> Processors;
        std::vector<Part> Parts;
        bool Active = true;
    };
    void Resolve();
    Vector2 Evaluate(const InputSystem& system, bool& isVector) const;
    // False when a listener destroyed the action (nothing of it may be touched then).
    [[nodiscard]] bool Fire(Listener& listener, InputActionPhase phase);
    const std::optional<InputBinding>& EffectiveMask() const;
    const std::optional<std::vector<DeviceKind>>& EffectiveDevices() const;

    std::string name_;
    std::string id_;
    InputActionType type_;
    std::string interactions_;
    std::string processors_;
    std::string expectedControlType_;
    bool initialStateCheck_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    std::optional<InputBinding> bindingMask_;

    std::vector<Entry> entries_;
    std::vector<Processor> actionProcessors_;
    bool resolved_ = false;
    bool enabled_ = false;
    InputSystem* system_ = nullptr;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_{0.0f};
    bool valueIsVector_ = false;
    bool pressed_ = false;
    bool waitForRelease_ = false;
    bool checkInitial_ = false;
    std::int64_t pressedFrame_ = -1;
    std::int64_t releasedFrame_ = -1;
    std::int64_t performedFrame_ = -1;
    double startTime_ = 0.0;
    // Expires with the action: a listener may destroy the action it listens to.
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;
template <>
int InputAction::ReadValue<int>() const;
template <>
bool InputAction::ReadValue<bool>() const;

// A named group of actions with their bindings.
class InputActionMap {
public:
    explicit InputActionMap(std::string name = "");
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset* Asset() const { return asset_; }
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Value, std::string binding = "",
                           std::string interactions = "", std::string processors = "", std::string expectedControlType = "");
    // Null when missing, or std::invalid_argument with throwIfNotFound.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    std::vector<InputAction*> Actions() const;
    // Every binding of every action, in action order.
    std::vector<InputBinding> Bindings() const;
    bool Contains(const InputAction* action) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool Enabled() const;

    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    const std::optional<std::vector<DeviceKind>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<DeviceKind>> devices);

private:
    friend class InputAction;
    friend class InputActionAsset;
    friend class InputActionAssetReader;
    void BindingsChanged();
    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<DeviceKind>> devices_;
};

// A whole input description: maps and control schemes, usually read from JSON.
class InputActionAsset {
public:
    explicit InputActionAsset(std::string name = "");
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Null, with the reason logged, for text that is not a readable input description
    // (InputActionAssetReader).
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, std::string* why = nullptr);

    const std::string& Name() const { return name_; }
    InputActionMap& AddActionMap(std::string name);
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps_; }
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Action" (first map that has it) or "Map/Action".
    InputAction* FindAction(std::string_view nameOrPath, bool throwIfNotFound = false) const;
    std::vector<InputAction*> Actions() const;
    std::vector<InputBinding> Bindings() const;
    bool Contains(const InputAction* action) const;
    // The index (over all bindings, as Bindings() lists them) of the first binding that the mask
    // lets through, and its action; -1 when none.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    bool Enabled() const;

    const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
    void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }
    int FindControlSchemeIndex(std::string_view name) const;
    // Masks the bindings to the scheme's group and restricts them to its devices.
    bool SelectControlScheme(std::string_view name);

    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    const std::optional<std::vector<DeviceKind>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<DeviceKind>> devices);

private:
    friend class InputAction;
    friend class InputActionAssetReader;
    void BindingsChanged();
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<DeviceKind>> devices_;
};

}  // namespace quillon::platform
