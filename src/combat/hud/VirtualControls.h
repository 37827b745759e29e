#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

class Enemy;
class PlayerAction;
class SkillCooldownUI;

// The on-screen skill buttons: each ring restarts with its action's cooldown whenever the action
// is tried; the special and summon rings also run from the start of the screen.
class VirtualControls : public platform::Behaviour {
    QUILLON_COMPONENT(VirtualControls)

public:
    static void Reflect(platform::Reflection<VirtualControls>& r);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // No enemy hides the summon button; an enemy shows it again with the enemy's icon.
    void ChangeSummonIcons(Enemy* enemy);

    platform::Ref<platform::Image> SummonIcon;
    PlayerAction* SpecialAction = nullptr;
    PlayerAction* SummonAction = nullptr;
    PlayerAction* MainAction = nullptr;
    platform::Ref<SkillCooldownUI> SpecialUI;
    platform::Ref<SkillCooldownUI> SummonUI;
    platform::Ref<SkillCooldownUI> MainUI;
    platform::Ref<platform::GameObject> SummonButton;

private:
    platform::CompositeDisposable subscriptions_;
};

}  // namespace quillon
