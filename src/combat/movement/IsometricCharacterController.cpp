/*
 * Turns player input into the hero's facing, motion and animator values once per frame. Update
 * first turns the hero from the look input, then moves it, and finally reports the motion to the
 * animator. The order matters because self-relative movement reads the facing that the turn has
 * just set. ToLook and ToMove gate the two halves, and the speed terms changed by upgrades and
 * haste meet in EffectiveMovementSpeed when Move runs.
 */
#include "combat/movement/IsometricCharacterController.h"

#include <algorithm>
#include <cmath>

#include "combat/movement/InputManager.h"
#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"

namespace quillon {

using platform::Vector3;
using platform::VectorMath;

namespace {
// Drops the height and rescales to length 1: (0, -0.6, 0.8) becomes (0, 0, 1). A vector that is
// nearly vertical gives zero instead of a division by almost nothing.
Vector3 Flattened(Vector3 v) {
    v.y = 0.0f;
    const float length = VectorMath::Magnitude(v);
    return length <= 1e-5f ? Vector3(0.0f) : v / length;
}
// Makes upgrade keys comparable: " Add_Speed " becomes "add_speed". The casts to unsigned char are
// needed because the character functions are undefined for negative values.
std::string LowerTrimmed(std::string_view key) {
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front()))) key.remove_prefix(1);
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.remove_suffix(1);
    std::string out(key);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void IsometricCharacterController::Awake() {
    _cct = GetGameObject()->GetComponent<platform::CharacterController>();
    InputManager* input = InputManager::Instance();
    // Without a manager _moveAction stays null: touch input then reads as zero, while the named
    // axes still work.
    if (!input || !input->Map) {
        platform::Log::Error("IsometricCharacterController on '" + GetGameObject()->Name() +
                             "' found no InputManager; the hero cannot be moved by the \"Move\" action. "
                             "Put an InputManager in the scene before the hero is created.");
        return;
    }
    _moveAction = &input->Ingame().Move();
    _moveAction->Enable();
}

void IsometricCharacterController::Update() {
    Vector3 look(0.0f);
    if (ToLook) look = Look(RegisterLookInput());
    // Movement is cleared and the animator set to idle, so neither keeps the last frame's values
    // while the hero is held.
    if (!ToMove) {
        CurrentMovement = Vector3(0.0f);
        NotifyAnimator(Vector3(0.0f));
        return;
    }
    const Vector3 input = RegisterMovementInput();
    CurrentMovement = Move(input);
    // Look returns a yaw in degrees, not a direction. A size of at most 0.01 is taken as no look
    // input, and the hero then faces the way it moves.
    if (ToLook && VectorMath::Magnitude(look) <= 0.01f) Look(CurrentMovement);
    if (_movementSpace == MovementSpace::SelfRelative) {
        NotifyAnimator(input);
    } else {
        const float m = VectorMath::Magnitude(input);
        platform::Transform* self = GetTransform();
        // The direction is projected onto the hero's own axes and scaled by the input size. With
        // ClampMovementSpeed on, input of size 0.5 while moving straight ahead gives ForwardInput
        // 0.5 and LateralInput 0.
        NotifyAnimator(Vector3(m * VectorMath::Dot(CurrentMovement, self->Right()), 0.0f,
                               m * VectorMath::Dot(CurrentMovement, self->Forward())));
    }
}

// Reads the same action as movement and turns it into a direction seen from the camera. Camera
// pitch may remain in the result, since Look keeps only the yaw.
Vector3 IsometricCharacterController::RegisterLookInput() const {
    if (!EnableTouchControls || !_moveAction) return Vector3(0.0f);
    const platform::Vector2 value = _moveAction->ReadValue<platform::Vector2>();
    if (value.x * value.x + value.y * value.y < 1e-10f) return Vector3(0.0f);
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return Vector3(0.0f);
    Vector3 forward = camera->GetTransform()->Forward();
    const float forwardLength = VectorMath::Magnitude(forward);
    forward = forwardLength <= 1e-5f ? Vector3(0.0f) : forward / forwardLength;
    const Vector3 look = forward * value.y + camera->GetTransform()->Right() * value.x;
    const float length = VectorMath::Magnitude(look);
    return length <= 1e-5f ? Vector3(0.0f) : look / length;
}

Vector3 IsometricCharacterController::RegisterMovementInput() const {
    if (EnableTouchControls) {
        if (!_moveAction) return Vector3(0.0f);
        const platform::Vector2 value = _moveAction->ReadValue<platform::Vector2>();
        return Vector3(value.x, 0.0f, value.y);
    }
    return Vector3(platform::Input::GetAxis("Lateral"), 0.0f, platform::Input::GetAxis("Forward"));
}

// Turns the hero about the vertical axis only and returns the yaw, with negative angles raised by
// 360: -90 becomes 270. A zero direction leaves the rotation as it is.
Vector3 IsometricCharacterController::Look(Vector3 lookDir) {
    if (VectorMath::SqrMagnitude(lookDir) < 1e-10f) return Vector3(0.0f);
    float yaw = platform::QuaternionMath::EulerAngles(platform::QuaternionMath::LookRotation(lookDir)).y;
    if (yaw < 0.0f) yaw += 360.0f;
    GetTransform()->SetRotation(platform::QuaternionMath::Euler(0.0f, yaw, 0.0f));
    return Vector3(0.0f, yaw, 0.0f);
}

// Moves the hero and returns the direction without the speed, as Update needs it for facing and
// animation. With no main camera, camera-relative movement falls back to the hero's own axes.
Vector3 IsometricCharacterController::Move(Vector3 movement) {
    Vector3 forward;
    Vector3 right;
    platform::Camera* camera = platform::Camera::Main();
    if (_movementSpace == MovementSpace::CameraRelative && camera) {
        forward = Flattened(camera->GetTransform()->Forward());
        right = Flattened(camera->GetTransform()->Right());
    } else {
        forward = Flattened(GetTransform()->Forward());
        right = Flattened(GetTransform()->Right());
    }
    Vector3 direction = forward * movement.z + right * movement.x;
    const float length = VectorMath::Magnitude(direction);
    // Keeps diagonals from being faster: input (1, 1) has length 1.41 and is cut to 1.
    if (length > 1.0f) direction /= length;
    // Any input above the threshold becomes full speed: at speed 4, a half-pushed stick moves at
    // 4, not 2. The length is measured again because the line above may have changed the
    // direction.
    if (ClampMovementSpeed) direction = length <= 1e-5f ? Vector3(0.0f) : direction / VectorMath::Magnitude(direction);
    if (_cct) _cct->SimpleMove(direction * EffectiveMovementSpeed());
    return direction;
}

void IsometricCharacterController::NotifyAnimator(Vector3 movementInput) {
    if (!_animator) return;
    _animator->SetFloat("LateralInput", movementInput.x);
    _animator->SetFloat("ForwardInput", movementInput.z);
    _animator->SetBool("Move", VectorMath::SqrMagnitude(movementInput) >= 1e-10f);
}

// Bonuses add up: two calls give 5. Reset and Unfreeze leave them in place.
void IsometricCharacterController::Haste() {
    _hasteBonus += HASTE_BONUS;
    if (auto* trail = GetGameObject()->GetComponentInChildren<platform::TrailRenderer>(true)) {
        trail->GetGameObject()->SetActive(true);
        trail->SetEnabled(true);
    }
}

// The animator is set to idle here, without waiting for the next Update.
void IsometricCharacterController::Freeze() {
    ToLook = false;
    ToMove = false;
    NotifyAnimator(Vector3(0.0f));
}

// Freezes are not counted, so one call ends however many came before.
void IsometricCharacterController::Unfreeze() {
    ToLook = true;
    ToMove = true;
}

void IsometricCharacterController::Upgrade(const std::string& upgrade, float value) {
    if (LowerTrimmed(upgrade) != ADD_SPEED_UPGRADE) return;
    _originalValues.try_emplace(ADD_SPEED_UPGRADE, OriginalMovementSpeed());
    // From 4, an upgrade of 1 gives 5 here and 1 below, so the effective speed is 6 and the
    // original still 4.
    _movementSpeed += value;
    _movementSpeedUpgrade += value;
}

// Takes off the sum of the upgrades: after 1 and 0.5, 5.5 returns to 4. Zeroing the sum makes a
// second call harmless.
void IsometricCharacterController::Reset() {
    _movementSpeed -= _movementSpeedUpgrade;
    _movementSpeedUpgrade = 0.0f;
}

void IsometricCharacterController::Reflect(platform::Reflection<IsometricCharacterController>& r) {
    r.Field("_animator", &IsometricCharacterController::_animator)
        .Field("_movementSpeed", &IsometricCharacterController::_movementSpeed)
        .Field("_movementSpace", &IsometricCharacterController::_movementSpace)
        .Field("ToLook", &IsometricCharacterController::ToLook)
        .Field("ToMove", &IsometricCharacterController::ToMove)
        .Field("ClampMovementSpeed", &IsometricCharacterController::ClampMovementSpeed)
        .Field("EnableTouchControls", &IsometricCharacterController::EnableTouchControls)
        .Field("_debug", &IsometricCharacterController::_debug)
        .Method("Haste", &IsometricCharacterController::Haste)
        .Method("Freeze", &IsometricCharacterController::Freeze)
        .Method("Unfreeze", &IsometricCharacterController::Unfreeze);
}

}  // namespace quillon
