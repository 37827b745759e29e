/*
 * Publishes false on the HUD's UpgradeInProgress when LevelUpEnded is called, or from OnDestroy if
 * that call never came; ended_ stops OnDestroy from sending it again.
 */
#include "ui/raid/UpgradeCardPopup.h"

#include "ui/hud/UIManager.h"

namespace quillon {

void UpgradeCardPopup::Reflect(platform::Reflection<UpgradeCardPopup>& r) {
    r.Method("LevelUpEnded", &UpgradeCardPopup::LevelUpEnded);
}

void UpgradeCardPopup::LevelUpEnded() {
    ended_ = true;
    if (UIManager* ui = UIManager::Instance()) ui->UpgradeInProgress.OnNext(false);
}

void UpgradeCardPopup::OnDestroy() {
    if (!ended_) LevelUpEnded();
}

}  // namespace quillon
