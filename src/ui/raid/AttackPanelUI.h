#pragma once

#include <memory>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ListenerList.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class SimpleButton;

// The raid tab of the base: the raid button with its cost, the energy countdown, the current
// arena's card and the no-barracks message. One press pays the raid cost and then starts the
// raid; nothing is paid while a raid runs or when the player cannot pay, and the button is
// interactable exactly when the player can pay.
class AttackPanelUI : public platform::Behaviour {
    QUILLON_COMPONENT(AttackPanelUI)

public:
    static void Reflect(platform::Reflection<AttackPanelUI>& r);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Populate();
    void TimeForRaidUpdated(float time);
    // The raid button's press: pay, then start. False when refused (a raid runs, or no payment).
    bool PayAndStartRaid();

    platform::Ref<SimpleButton> RaidButton;
    platform::Ref<platform::GameObject> TextMessage;
    // An ArenaItem template.
    const platform::Template* ArenaItemPrefab = nullptr;
    platform::Ref<platform::Transform> ContextParent;
    platform::Ref<platform::TextLabel> Timer;

private:
    bool CanPay() const;

    ResourceAmountTuple cost_;
    std::vector<platform::Ref<platform::GameObject>> _runtimes;
    platform::ListenerId _click = 0;
    platform::DisposablePtr energySubscription_;
};

}  // namespace quillon
