/*
 * Binds the shadow's colour, offset and alpha settings to reflected names; no drawing is done
 * here.
 */
#include "platform/ui/graphics/Shadow.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void Shadow::Reflect(Reflection<Shadow>& r) {
    r.Field("EffectColor", &Shadow::EffectColor)
        .Field("EffectDistance", &Shadow::EffectDistance)
        .Field("UseGraphicAlpha", &Shadow::UseGraphicAlpha);
}

}  // namespace quillon::platform
