#pragma once

#include <map>
#include <string>

#include "core/upgrades/IUpgrade.h"
#include "platform/animation/Animator.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/input/InputAction.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/physics/CharacterController.h"

namespace quillon {

// Moves and turns the hero from the "Move" action (touch controls) or the named axes "Lateral"
// and "Forward", feeds its animator and takes the speed upgrade, haste and freezes.
//
// Speed: EffectiveMovementSpeed = _movementSpeed + _movementSpeedUpgrade + the haste bonus. An
// "add_speed" upgrade of v adds v to both of the first two terms, so it raises the effective speed
// by 2v. Haste is kept as its own term, so Reset and OriginalMovementSpeed stay exact after it.
class IsometricCharacterController : public platform::Behaviour, public IUpgradable_Old {
    QUILLON_COMPONENT(IsometricCharacterController)

public:
    static constexpr const char* ADD_SPEED_UPGRADE = "add_speed";
    static constexpr float HASTE_BONUS = 2.5f;
    enum class MovementSpace { CameraRelative = 0, SelfRelative = 1 };

    static void Reflect(platform::Reflection<IsometricCharacterController>& r);

    void Awake() override;
    void Update() override;

    float EffectiveMovementSpeed() const { return _movementSpeed + _movementSpeedUpgrade + _hasteBonus; }
    float OriginalMovementSpeed() const { return _movementSpeed - _movementSpeedUpgrade; }
    void Haste();
    void Freeze();
    void Unfreeze();

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return _originalValues; }
    void Reset() override;

    platform::Ref<platform::Animator> _animator;
    float _movementSpeed = 4.0f;
    MovementSpace _movementSpace = MovementSpace::SelfRelative;
    bool ToLook = true;
    bool ToMove = true;
    bool ClampMovementSpeed = true;
    bool EnableTouchControls = false;
    platform::Vector3 CurrentMovement{0.0f};
    bool _debug = false;
    platform::Ref<platform::CharacterController> _cct;
    platform::InputAction* _moveAction = nullptr;
    float _movementSpeedUpgrade = 0.0f;
    float _hasteBonus = 0.0f;

private:
    platform::Vector3 RegisterLookInput() const;
    platform::Vector3 RegisterMovementInput() const;
    platform::Vector3 Look(platform::Vector3 lookDir);
    platform::Vector3 Move(platform::Vector3 movement);
    void NotifyAnimator(platform::Vector3 movementInput);

    static inline std::map<std::string, float> _originalValues{{ADD_SPEED_UPGRADE, 4.0f}};
};

}  // namespace quillon
