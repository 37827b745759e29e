/*
 * Drives the list of skill elements on the avatar. Awake hands the shared components to each
 * element and then enables the input of those that use the new input system, so both are in place
 * before Update polls them. Casts from input, from auto-cast and from ForceTryStart all end in the
 * element's TryStart, which alone decides whether the skill goes off. Upgrade can unlock an
 * element, and OnDisable gives back its locks and presenter.
 */
#include "combat/actions/PlayerActions.h"

#include "combat/actions/PlayerAction.h"
#include "combat/damage/Mana.h"
#include "combat/movement/IsometricCharacterController.h"
#include "core/StringExt.h"
#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

void PlayerActions::Awake() {
    for (PlayerActionMB& element : _actions) {
        element.Initialize(*this, Mana.Get(), _animator.Get(), _as.Get(), _cct.Get());
    }
    for (PlayerActionMB& element : _actions) {
        if (element.Action && element.Action->UseNewInputSystem) element.Action->EnableInput();
    }
}

// Only Button actions can fire from here. An action on the new input system whose input action is
// still null counts as not pressed for Hold and Down.
bool PlayerActions::InputFires(const PlayerAction& action) {
    if (action.InputType != InputType::Button) return false;
    platform::InputAction* input = action.UseNewInputSystem ? action.InputAction() : nullptr;
    switch (action.ButtonInteraction) {
        case ButtonInteraction::Hold:
            return action.UseNewInputSystem ? input && input->IsPressed() : platform::Input::GetButton(action.InputName);
        case ButtonInteraction::Down:
            return action.UseNewInputSystem ? input && input->IsPressed()
                                            : platform::Input::GetButtonDown(action.InputName);
        case ButtonInteraction::Up:
            return platform::Input::GetButtonUp(action.InputName);
        default:
            return false;
    }
}

void PlayerActions::Update() {
    if (Freeze) return;
    for (PlayerActionMB& element : _actions) {
        if (!element.Action || !InputFires(*element.Action)) continue;
        // The other skill's cooldown restarts on the input itself, before this skill's gate is
        // checked, so it happens even when the cast is then refused. The default index of -1 means
        // no other skill.
        const int other = element.resetOtherActionIndex;
        if (other >= 0 && static_cast<std::size_t>(other) < _actions.size()) {
            _actions[static_cast<std::size_t>(other)].ResetCooldown();
        }
        element.TryStart();
    }
    // Auto-casts get their own pass, so a skill triggered by input this frame goes through its
    // gate before any auto-cast is tried.
    for (PlayerActionMB& element : _actions) element.AutoCast();
}

void PlayerActions::OnDisable() {
    for (PlayerActionMB& element : _actions) element.Dispose();
}

// Skips the input check and Freeze, but the element's own checks for availability, cooldown and
// mana still apply.
bool PlayerActions::ForceTryStart(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _actions.size()) {
        platform::Log::Error("PlayerActions.ForceTryStart: no action at index " + std::to_string(index) + " (there are " +
                             std::to_string(_actions.size()) + "); nothing is cast.");
        return false;
    }
    return _actions[static_cast<std::size_t>(index)].TryStart();
}

// The pointer leads into _actions, so it is good only until that vector changes. A null asset
// matches the first element without an action.
PlayerActionMB* PlayerActions::GetAction(const PlayerAction* asset) {
    for (PlayerActionMB& element : _actions) {
        if (element.Action == asset) return &element;
    }
    platform::Log::Error("PlayerActions.GetAction: no element holds the action '" +
                         (asset ? asset->Name() : std::string("none")) + "'.");
    return nullptr;
}

// Matches the skill name as a prefix of the upgrade key. With the key "fireball_unlock" and the
// name "fireball", the rest "_unlock" is trimmed to "unlock" and the element becomes available. A
// skill named "fire" leaves "ball_unlock" and is not touched.
void PlayerActions::Upgrade(const std::string& upgrade, float value) {
    (void)value;
    const std::string key = StringExt::ToInvariant(upgrade);
    for (PlayerActionMB& element : _actions) {
        if (!element.Action) continue;
        const std::string name = StringExt::ToInvariant(element.Action->Name());
        if (!key.starts_with(name)) continue;
        // This is a view into `key`, which must outlive it; trimming moves the ends of the view
        // and leaves the string as it is for the next element.
        std::string_view rest(key);
        rest.remove_prefix(name.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '_' || rest.front() == '-')) rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '_' || rest.back() == '-')) rest.remove_suffix(1);
        if (rest == "unlock") element.Available = true;
    }
}

// Hides the GroundBreakUIs images and leaves the availability of the elements as it is.
void PlayerActions::Reset() {
    for (const auto& image : GroundBreakUIs) {
        if (image) image->GetGameObject()->SetActive(false);
    }
}

void PlayerActions::Reflect(platform::Reflection<PlayerActions>& r) {
    r.Field("Mana", &PlayerActions::Mana)
        .Field("_animator", &PlayerActions::_animator)
        .Field("_as", &PlayerActions::_as)
        .Field("_cct", &PlayerActions::_cct)
        .Field("_actions", &PlayerActions::_actions)
        .Field("GroundBreakUIs", &PlayerActions::GroundBreakUIs)
        .Field("Freeze", &PlayerActions::Freeze);
}

}  // namespace quillon
