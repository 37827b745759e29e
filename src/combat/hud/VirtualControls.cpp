/*
 * Runs the cooldown rings of the skill buttons and switches the summon button with its icon. Start
 * runs two rings once, while OnEnable ties three of them to their actions' OnTryStart events.
 * Those ties last until OnDisable, so every enable has to be matched by a disable.
 */
#include "combat/hud/VirtualControls.h"

#include "combat/actions/PlayerAction.h"
#include "combat/enemies/Enemy.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "ui/widgets/SkillCooldownUI.h"

namespace quillon {

void VirtualControls::Start() {
    if (SpecialUI && SpecialAction) SpecialUI->DoCooldown(SpecialAction->Cooldown());
    if (SummonUI && SummonAction) SummonUI->DoCooldown(SummonAction->Cooldown());
}

void VirtualControls::OnEnable() {
    // The ring is passed as a pointer to member and looked up at each event, so a ring assigned or
    // lost later is respected. The action is captured as a raw pointer and has to outlive its
    // subscription.
    auto follow = [this](PlayerAction* action, platform::Ref<SkillCooldownUI> VirtualControls::*ring) {
        if (!action) return;
        subscriptions_.Add(action->OnTryStart.Subscribe([this, action, ring] {
            if (SkillCooldownUI* ui = (this->*ring).Get()) ui->DoCooldown(action->Cooldown());
        }));
    };
    follow(SpecialAction, &VirtualControls::SpecialUI);
    follow(SummonAction, &VirtualControls::SummonUI);
    follow(MainAction, &VirtualControls::MainUI);
}

// Without this, the next OnEnable would add a second set of subscriptions beside the first.
void VirtualControls::OnDisable() { subscriptions_.Clear(); }

void VirtualControls::ChangeSummonIcons(Enemy* enemy) {
    if (!enemy) {
        if (SummonButton) SummonButton->SetActive(false);
        return;
    }
    if (SummonButton) SummonButton->SetActive(true);
    if (SummonIcon) SummonIcon->Sprite = enemy->Icon;
}

void VirtualControls::Reflect(platform::Reflection<VirtualControls>& r) {
    r.Field("SummonIcon", &VirtualControls::SummonIcon)
        .Field("SpecialAction", &VirtualControls::SpecialAction)
        .Field("SummonAction", &VirtualControls::SummonAction)
        .Field("MainAction", &VirtualControls::MainAction)
        .Field("SpecialUI", &VirtualControls::SpecialUI)
        .Field("SummonUI", &VirtualControls::SummonUI)
        .Field("MainUI", &VirtualControls::MainUI)
        .Field("SummonButton", &VirtualControls::SummonButton);
}

}  // namespace quillon
