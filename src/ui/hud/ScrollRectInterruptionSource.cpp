/*
 * Turns drag starts on a scroll view, and page changes where a carousel is present, into one
 * interruption stream.
 */
#include "ui/hud/ScrollRectInterruptionSource.h"

#include "platform/object/GameObject.h"
#include "platform/ui/controls/PageCarousel.h"

namespace quillon {

void ScrollRectInterruptionSource::Reflect(platform::Reflection<ScrollRectInterruptionSource>& r) {
    r.Field("_scroll", &ScrollRectInterruptionSource::_scroll);
}

platform::Observable<platform::Unit> ScrollRectInterruptionSource::Source() {
    platform::ScrollRect* scroll = _scroll.Get();
    if (!scroll) return platform::Observable<platform::Unit>::Never();
    // The event's payload is dropped, because listeners need just the moment of the drag.
    platform::Observable<platform::Unit> drags =
        scroll->OnDragStarted.AsObservable().Select([](const auto&) { return platform::Unit{}; });
    // A carousel can change page without a drag, so its page events are merged in.
    if (auto* carousel = scroll->GetGameObject()->GetComponent<platform::PageCarousel>()) {
        return platform::Merge(drags, carousel->OnPageSelected.AsObservable().Select([](int) { return platform::Unit{}; }));
    }
    return drags;
}

}  // namespace quillon
