#pragma once

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"

namespace quillon {

class INotificationBadgeHandler;

// One counter of the badge tree: it takes the values of its input stream and reports them to the
// nearest handler on its object or above it (found once, when it is made).
class NotificationBadgeSource : public platform::IDisposable {
public:
    // Without `findParent` the search waits for RefreshParent (for an owner that must hold the
    // counter before the search runs).
    NotificationBadgeSource(platform::GameObject* sourceGameObject,
                            std::vector<const INotificationBadgeHandler*> handlersToIgnore = {}, bool findParent = true);
    ~NotificationBadgeSource() override;
    NotificationBadgeSource(const NotificationBadgeSource&) = delete;
    NotificationBadgeSource& operator=(const NotificationBadgeSource&) = delete;

    platform::GameObject* SourceGameObject() const { return sourceGameObject_.Get(); }
    INotificationBadgeHandler* Parent() const { return parent_; }
    bool HasParent() const { return parent_ != nullptr; }
    platform::Observable<int> Notifications() const { return _notifications.AsObservable(); }
    int Count() const { return _notifications.Value(); }

    // Looks for the handler again and binds the counter to it.
    void RefreshParent();
    // The counter follows `source` from now on (its current value first, when it has one).
    platform::DisposablePtr SetSource(platform::Observable<int> source);
    void Dispose() override;
    bool IsDisposed() const override { return disposed_; }

private:
    platform::Ref<platform::GameObject> sourceGameObject_;
    INotificationBadgeHandler* parent_ = nullptr;
    platform::Ref<platform::Component> parentComponent_;
    platform::BehaviorSubject<int> _notifications{0};
    platform::DisposablePtr _currentSourceSubscribe;
    platform::DisposablePtr _parentBind;
    std::vector<const INotificationBadgeHandler*> _handlersToIgnore;
    bool disposed_ = false;
};

}  // namespace quillon
