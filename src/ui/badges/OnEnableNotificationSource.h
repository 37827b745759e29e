/*
 * Declares a component that feeds a settable amount into a badge counter of its own.
 */
#pragma once

#include <memory>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/Subject.h"
#include "ui/badges/NotificationBadgeSource.h"

namespace quillon {

// Counts _sourceAmount toward the nearest badge handler while its object is enabled.
class OnEnableNotificationSource : public platform::Behaviour {
    QUILLON_COMPONENT(OnEnableNotificationSource)

public:
    static void Reflect(platform::Reflection<OnEnableNotificationSource>& r);

    OnEnableNotificationSource() = default;
    // A copy takes the amount alone; its value starts at 0 and its own Awake makes its counter.
    OnEnableNotificationSource(const OnEnableNotificationSource& other)
        : Behaviour(other), _sourceAmount(other._sourceAmount) {}

    // Read at each enabling, so a change made while enabled counts from the next one.
    int _sourceAmount = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NotificationBadgeSource> _notificationSource;
    platform::BehaviorSubject<int> _sourceValue{0};
};

}  // namespace quillon
