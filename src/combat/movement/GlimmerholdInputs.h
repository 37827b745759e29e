#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"

namespace quillon {

// The game's input bindings: the collection built from the input description (content
// input/GlimmerholdInputs.json), with the map "Ingame" and its actions "Move" and "PickUpgrade".
// Construction fails (an exception naming what is missing) for a description that cannot be
// read or lacks the map or an action.
class GlimmerholdInputs {
public:
    // The description shipped with the game, under the content root.
    static constexpr const char* DESCRIPTION_PATH = "input/GlimmerholdInputs.json";
    // Its text; empty (with an error line) when it cannot be read.
    static std::string ReadDescription();
    // Where ReadDescription reads: DESCRIPTION_PATH under the content root.
    static std::string DescriptionFile();

    class IIngameActions {
    public:
        virtual ~IIngameActions() = default;
        virtual void OnMove(const platform::InputAction::CallbackContext& context) = 0;
        virtual void OnPickUpgrade(const platform::InputAction::CallbackContext& context) = 0;
    };

    struct IngameActions {
        GlimmerholdInputs* m_Wrapper = nullptr;
        platform::InputAction& Move() const { return *m_Wrapper->m_Ingame_Move; }
        platform::InputAction& PickUpgrade() const { return *m_Wrapper->m_Ingame_PickUpgrade; }
        platform::InputActionMap& Get() const { return *m_Wrapper->m_Ingame; }
        operator platform::InputActionMap&() const { return Get(); }  // NOLINT(implicit)
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        void SetCallbacks(IIngameActions* receiver) const;
    };

    // Throws, naming `origin` and the reason, when the description is not an input action
    // collection with the "Ingame" map.
    explicit GlimmerholdInputs(std::string_view description, std::string_view origin = "the input description");
    GlimmerholdInputs(const GlimmerholdInputs&) = delete;
    GlimmerholdInputs& operator=(const GlimmerholdInputs&) = delete;
    ~GlimmerholdInputs();

    void Dispose() { asset.reset(); }
    platform::InputActionAsset& Asset() const { return *asset; }
    const std::optional<platform::InputBinding>& bindingMask() const { return asset->BindingMask(); }
    void SetBindingMask(std::optional<platform::InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<platform::DeviceKind>>& devices() const { return asset->Devices(); }
    void SetDevices(std::optional<std::vector<platform::DeviceKind>> d) { asset->SetDevices(std::move(d)); }
    const std::vector<platform::InputControlScheme>& controlSchemes() const { return asset->ControlSchemes(); }
    bool Contains(const platform::InputAction* action) const { return asset->Contains(action); }
    std::vector<platform::InputAction*> Actions() const { return asset->Actions(); }
    std::vector<platform::InputBinding> bindings() const { return asset->Bindings(); }
    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }
    platform::InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
        return asset->FindAction(nameOrId, throwIfNotFound);
    }
    int FindBinding(const platform::InputBinding& mask, platform::InputAction*& action) const {
        return asset->FindBinding(mask, action);
    }

    IngameActions Ingame() { return IngameActions{this}; }
    const platform::InputControlScheme& KeyboardScheme();
    const platform::InputControlScheme& GamepadScheme();

    std::unique_ptr<platform::InputActionAsset> asset;
    platform::InputActionMap* m_Ingame = nullptr;
    IIngameActions* m_IngameActionsCallbackInterface = nullptr;
    platform::InputAction* m_Ingame_Move = nullptr;
    platform::InputAction* m_Ingame_PickUpgrade = nullptr;
    int m_KeyboardSchemeIndex = -1;
    int m_GamepadSchemeIndex = -1;

private:
    std::vector<platform::ListenerId> callbackIds_;
};

}  // namespace quillon
