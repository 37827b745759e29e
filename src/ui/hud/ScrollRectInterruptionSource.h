#pragma once

#include "platform/object/Ref.h"
#include "platform/ui/controls/ScrollRect.h"
#include "ui/hud/BaseInterruptionSource.h"

namespace quillon {

// The begin-drag events of a scroll view, with the page changes of a carousel on the same object.
class ScrollRectInterruptionSource : public BaseInterruptionSource {
    QUILLON_COMPONENT(ScrollRectInterruptionSource)

public:
    static void Reflect(platform::Reflection<ScrollRectInterruptionSource>& r);

    platform::Ref<platform::ScrollRect> _scroll;

protected:
    platform::Observable<platform::Unit> Source() override;
};

}  // namespace quillon
