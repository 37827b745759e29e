/*
 * Links one counter into the tree of badge handlers. Counts from the input stream go into a
 * subject that starts at 0, and that subject's stream is bound to the nearest acceptable handler,
 * searched from the source object upward. Handlers that are ignored, or that would report back to
 * an ignored one, are passed over. Dispose undoes both links.
 */
#include "ui/badges/NotificationBadgeSource.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "ui/badges/INotificationBadgeHandler.h"

namespace quillon {

namespace {

// Whether reporting to `candidate` would come back to one of `ignored` (a circle of handlers).
bool LeadsBackTo(const INotificationBadgeHandler* candidate, const std::vector<const INotificationBadgeHandler*>& ignored) {
    // With A ignored and a candidate B that reports to A, the walk visits B, then A, and returns
    // true. The guard ends the walk after 1000 steps, so a circle that holds no ignored handler
    // cannot loop forever.
    int guard = 0;
    for (const INotificationBadgeHandler* h = candidate; h && guard < 1000; h = h->UpwardHandler(), ++guard) {
        if (std::find(ignored.begin(), ignored.end(), h) != ignored.end()) return true;
    }
    return false;
}

}  // namespace

NotificationBadgeSource::NotificationBadgeSource(platform::GameObject* sourceGameObject,
                                                 std::vector<const INotificationBadgeHandler*> handlersToIgnore,
                                                 bool findParent)
    : sourceGameObject_(sourceGameObject), _handlersToIgnore(std::move(handlersToIgnore)) {
    if (findParent) RefreshParent();
}

NotificationBadgeSource::~NotificationBadgeSource() { Dispose(); }

void NotificationBadgeSource::RefreshParent() {
    // The old link goes first, so the counter is never bound to two parents at once. If the search
    // finds nothing, parent_ stays null.
    if (_parentBind) _parentBind->Dispose();
    _parentBind = nullptr;
    parent_ = nullptr;
    for (platform::GameObject* go = sourceGameObject_.Get(); go; go = go->Parent()) {
        for (const auto& component : go->Components()) {
            auto* handler = dynamic_cast<INotificationBadgeHandler*>(component.get());
            if (!handler) continue;
            if (std::find(_handlersToIgnore.begin(), _handlersToIgnore.end(), handler) != _handlersToIgnore.end()) continue;
            if (LeadsBackTo(handler, _handlersToIgnore)) {
                platform::Log::Error("The notification badge handler on '" + go->Name() +
                                     "' reports back to the one looking for a parent; that link is skipped. Give "
                                     "each object at most one handler and keep badge proxies off their own page's "
                                     "ancestors.");
                continue;
            }
            // Known as the parent before binding, so a search that the binding sets off sees the link.
            parent_ = handler;
            parentComponent_ = component.get();
            _parentBind = handler->BindSource(Notifications());
            return;
        }
    }
}

platform::DisposablePtr NotificationBadgeSource::SetSource(platform::Observable<int> source) {
    // One input at a time: without this, old and new streams would both write the count. The last
    // count stands until the new stream publishes.
    if (_currentSourceSubscribe) _currentSourceSubscribe->Dispose();
    _currentSourceSubscribe = source.Subscribe([this](int count) { _notifications.OnNext(count); });
    return _currentSourceSubscribe;
}

void NotificationBadgeSource::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // The binding is disposed only while the parent's component still resolves; otherwise the
    // handle is just dropped.
    if (_parentBind && parentComponent_.Get()) _parentBind->Dispose();
    _parentBind = nullptr;
    if (_currentSourceSubscribe) _currentSourceSubscribe->Dispose();
    _currentSourceSubscribe = nullptr;
    parent_ = nullptr;
}

}  // namespace quillon
