#pragma once

#include <memory>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "ui/badges/INotificationBadgeHandler.h"
#include "ui/badges/NotificationBadgeSource.h"

namespace quillon {

// Sums the counts bound to it (each stream once) and reports the sum to the next handler on its
// object or above it, never to itself.
class NotificationBadgeHandler : public platform::Behaviour, public INotificationBadgeHandler {
    QUILLON_COMPONENT(NotificationBadgeHandler)

public:
    static void Reflect(platform::Reflection<NotificationBadgeHandler>& r);

    NotificationBadgeHandler() = default;
    NotificationBadgeHandler(const NotificationBadgeHandler& other) : Behaviour(other) {}

    platform::DisposablePtr BindSource(platform::Observable<int> source) override;
    const INotificationBadgeHandler* UpwardHandler() const override {
        return _source ? _source->Parent() : nullptr;
    }
    // Where the upward search starts: its own object.
    virtual platform::GameObject* NotificationSourceGameobject();

    // The sum.
    platform::Observable<int> Notifications();
    int Count();

    void Awake() override;
    void OnDestroy() override;

protected:
    // Made at the handler's creation, or earlier when a source binds first.
    NotificationBadgeSource& Source();

private:
    void RecomputeSum();

    std::unique_ptr<NotificationBadgeSource> _source;
    std::vector<platform::Observable<int>> _notificationSources;
    platform::DisposablePtr _notificationsSubscribe;
};

}  // namespace quillon
