#pragma once

#include "ui/hud/BaseInterruptionSource.h"

namespace quillon {

// The clicks of the button on its own object.
class ButtonInterruptionSource : public BaseInterruptionSource {
    QUILLON_COMPONENT(ButtonInterruptionSource)

public:
    static void Reflect(platform::Reflection<ButtonInterruptionSource>& r);

protected:
    platform::Observable<platform::Unit> Source() override;
};

}  // namespace quillon
