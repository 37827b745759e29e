/*
 * Exposes the mask's one public flag by name to the reflection layer.
 */
#include "platform/ui/graphics/Mask.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void Mask::Reflect(Reflection<Mask>& r) { r.Field("ShowMaskGraphic", &Mask::ShowMaskGraphic); }

}  // namespace quillon::platform
