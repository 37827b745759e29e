/*
 * Drives a badge counter from the enabled state of its object. Awake makes the counter, which
 * looks for its parent at once, and connects it to _sourceValue; enabling and disabling then only
 * publish new values.
 */
#include "ui/badges/OnEnableNotificationSource.h"

namespace quillon {

void OnEnableNotificationSource::Reflect(platform::Reflection<OnEnableNotificationSource>& r) {
    r.Field("_sourceAmount", &OnEnableNotificationSource::_sourceAmount);
}

void OnEnableNotificationSource::Awake() {
    _notificationSource = std::make_unique<NotificationBadgeSource>(GetGameObject());
    _notificationSource->SetSource(_sourceValue.AsObservable());
}

void OnEnableNotificationSource::OnEnable() { _sourceValue.OnNext(_sourceAmount); }

void OnEnableNotificationSource::OnDisable() { _sourceValue.OnNext(0); }

void OnEnableNotificationSource::OnDestroy() {
    if (_notificationSource) _notificationSource->Dispose();
}

}  // namespace quillon
