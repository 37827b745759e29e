/*
 * Exposes the clip's path and length to reflection as directly accessed fields.
 */
#include "platform/video/VideoClip.h"

#include "platform/content/Reflection.h"

namespace quillon::platform {

void VideoClip::Reflect(Reflection<VideoClip>& r) {
    r.Field("OriginalPath", &VideoClip::OriginalPath).Field("Length", &VideoClip::Length);
}

}  // namespace quillon::platform
