/*
 * Binds the two clip fields to the names content files use for them.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/Reflection.h"

namespace quillon::platform {

void AudioClip::Reflect(Reflection<AudioClip>& r) { r.Field("Length", &AudioClip::Length).Field("File", &AudioClip::File); }

}  // namespace quillon::platform
