/*
 * Adds up the count streams bound to it and publishes the sum through its own
 * NotificationBadgeSource, which can pass it on to a handler further up. Binding or unbinding a
 * stream rebuilds the combined subscription in RecomputeSum. Source() creates the counter on first
 * use, so binding and reading work before Awake has run.
 */
#include "ui/badges/NotificationBadgeHandler.h"

#include <algorithm>
#include <numeric>

#include "platform/object/GameObject.h"

namespace quillon {

void NotificationBadgeHandler::Reflect(platform::Reflection<NotificationBadgeHandler>& r) { (void)r; }

platform::GameObject* NotificationBadgeHandler::NotificationSourceGameobject() { return GetGameObject(); }

NotificationBadgeSource& NotificationBadgeHandler::Source() {
    if (!_source) {
        // Held before the search, so a handler that the search reaches and that looks back finds
        // this counter (and the circle) instead of making a second one.
        _source = std::make_unique<NotificationBadgeSource>(NotificationSourceGameobject(),
                                                            std::vector<const INotificationBadgeHandler*>{this}, false);
        _source->RefreshParent();
    }
    return *_source;
}

void NotificationBadgeHandler::Awake() { Source(); }

void NotificationBadgeHandler::OnDestroy() {
    if (_notificationsSubscribe) _notificationsSubscribe->Dispose();
    _notificationsSubscribe = nullptr;
    if (_source) _source->Dispose();
}

platform::Observable<int> NotificationBadgeHandler::Notifications() { return Source().Notifications(); }

int NotificationBadgeHandler::Count() { return Source().Count(); }

platform::DisposablePtr NotificationBadgeHandler::BindSource(platform::Observable<int> source) {
    // A stream equal to one already listed is not added again, so it counts once in the sum.
    if (std::find(_notificationSources.begin(), _notificationSources.end(), source) == _notificationSources.end()) {
        _notificationSources.push_back(source);
    }
    RecomputeSum();
    platform::Ref<NotificationBadgeHandler> self(this);
    // The handle may outlive the handler, so it keeps a reference that it checks, not a raw
    // pointer.
    return platform::MakeDisposable([self, source] {
        NotificationBadgeHandler* handler = self.Get();
        if (!handler) return;
        auto& list = handler->_notificationSources;
        const auto found = std::find(list.begin(), list.end(), source);
        if (found == list.end()) return;
        list.erase(found);
        handler->RecomputeSum();
    });
}

// Replaces the whole combination, since CombineLatest works on a fixed list. The old subscription
// is disposed first so that it cannot publish an outdated sum beside the new one.
void NotificationBadgeHandler::RecomputeSum() {
    if (_notificationsSubscribe) _notificationsSubscribe->Dispose();
    _notificationsSubscribe = nullptr;
    NotificationBadgeSource& source = Source();
    // With nothing left to combine, an explicit 0 is published; otherwise the last sum would stay
    // on the badge.
    if (_notificationSources.empty()) {
        _notificationsSubscribe = source.SetSource(platform::Observable<int>::Return(0));
        return;
    }
    // Streams at 2, 0 and 3 give 5. The first sum appears only once each stream has delivered a
    // value.
    _notificationsSubscribe = source.SetSource(platform::CombineLatest(_notificationSources).Select(
        [](const std::vector<int>& counts) { return std::accumulate(counts.begin(), counts.end(), 0); }));
}

}  // namespace quillon
