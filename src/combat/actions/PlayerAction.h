#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/actions/AnimationActionParamaters.h"
#include "combat/actions/ButtonInteraction.h"
#include "combat/actions/InputActionField.h"
#include "combat/actions/InputType.h"
#include "platform/content/Asset.h"
#include "platform/reactive/Event.h"
#include "platform/ui/graphics/Sprite.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// One of the hero's skills, as a shared data asset: its input, animation steps, mana cost,
// cooldown and locks. Every user of the asset acts on the same object.
//
// An action that waits for an animation event has a pending cast from TryStart until that
// event arrives: only then does the event start it (and so pay its mana, once). Events with the
// awaited name outside a pending cast are ignored.
class PlayerAction : public platform::Asset {
    QUILLON_ASSET(PlayerAction)

public:
    static void Reflect(platform::Reflection<PlayerAction>& r);

    PlayerAction() = default;
    PlayerAction(const PlayerAction&) = delete;
    PlayerAction& operator=(const PlayerAction&) = delete;
    ~PlayerAction() override;

    virtual float ManaCost() const { return _manaCost; }
    virtual void SetManaCost(float cost) { _manaCost = cost; }
    virtual float Cooldown() const { return _cooldown; }
    virtual void SetCooldown(float cooldown) { _cooldown = cooldown; }
    virtual bool TryStart();
    virtual bool Start();
    virtual bool Perform();
    virtual bool Finish();

    void OnDemandAnimation(int index);
    void AnimationEventHappened(const std::string& eventName);
    // True from a TryStart that waits for its animation event until that event starts it.
    bool CastPending() const { return castPending_; }
    // The input action built from `action` (enabled with the asset); null before it is enabled.
    platform::InputAction* InputAction() const { return inputAction_.get(); }
    // Enables the input action in the running engine (again, when the asset outlived another).
    void EnableInput();

    void OnEnable() override;
    void OnDisable() override;

    std::string InputName;
    quillon::InputType InputType = quillon::InputType::Button;
    quillon::ButtonInteraction ButtonInteraction = quillon::ButtonInteraction::Down;
    bool UseNewInputSystem = false;
    InputActionField action;
    std::vector<AnimationActionParamaters> AnimationStates;
    std::string WaitForAnimationEvent;
    std::string SkillSprite;
    bool LockRotation = false;
    bool LockPosition = false;
    float _manaCost = 0.0f;
    float _cooldown = 0.0f;
    bool Available = true;
    bool AnimationAvailable = true;

    platform::Event<const AnimationActionParamaters&> PlayAnimation;
    platform::Event<> OnTryStart;
    platform::Event<PlayerAction&> OnStart;
    platform::Event<> OnFinish;

private:
    std::unique_ptr<platform::InputAction> inputAction_;
    bool castPending_ = false;
};

}  // namespace quillon
