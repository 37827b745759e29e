#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"

namespace quillon {

// On the ability level-up pop-up: its animation's end clears the base HUD's upgrade-in-progress
// flag. So does the pop-up going away before that end, so that the cards never stay held.
class UpgradeCardPopup : public platform::Behaviour {
    QUILLON_COMPONENT(UpgradeCardPopup)

public:
    static void Reflect(platform::Reflection<UpgradeCardPopup>& r);

    void LevelUpEnded();
    void OnDestroy() override;

private:
    bool ended_ = false;
};

}  // namespace quillon
