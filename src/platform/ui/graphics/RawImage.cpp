/*
 * Binds RawImage's own two settings to reflected names, after those of its Graphic base.
 */
#include "platform/ui/graphics/RawImage.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void RawImage::Reflect(Reflection<RawImage>& r) {
    r.Base<Graphic>().Field("Texture", &RawImage::Texture).Field("UvRect", &RawImage::UvRect);
}

}  // namespace quillon::platform
