/*
 * Registers the derived class's event stream with the HUD on enable and ends that registration on
 * disable.
 */
#include "ui/hud/BaseInterruptionSource.h"

#include "ui/hud/UIManager.h"

namespace quillon {

void BaseInterruptionSource::OnEnable() {
    if (UIManager* ui = UIManager::Instance()) _sourceSubscribe = ui->AddInterruptionSource(Source());
}

void BaseInterruptionSource::OnDisable() {
    if (_sourceSubscribe) _sourceSubscribe->Dispose();
    _sourceSubscribe = nullptr;
}

}  // namespace quillon
