#pragma once

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"

namespace quillon {

// Sums the counts bound to it.
class INotificationBadgeHandler {
public:
    virtual ~INotificationBadgeHandler() = default;
    // Binds a count stream; the handle unbinds it.
    virtual platform::DisposablePtr BindSource(platform::Observable<int> source) = 0;
    // The handler this one reports its sum to, if any (to refuse binding in a circle).
    virtual const INotificationBadgeHandler* UpwardHandler() const = 0;
};

}  // namespace quillon
