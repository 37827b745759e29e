/*
 * Supplies the clicks of a sibling button as an interruption stream.
 */
#include "ui/hud/ButtonInterruptionSource.h"

#include "platform/object/GameObject.h"
#include "platform/ui/controls/Button.h"

namespace quillon {

void ButtonInterruptionSource::Reflect(platform::Reflection<ButtonInterruptionSource>& r) { (void)r; }

platform::Observable<platform::Unit> ButtonInterruptionSource::Source() {
    auto* button = GetGameObject()->GetComponent<platform::Button>();
    // A stream that emits nothing lets the base class subscribe without a special case for a
    // missing button.
    return button ? button->OnClick.AsObservable() : platform::Observable<platform::Unit>::Never();
}

}  // namespace quillon
