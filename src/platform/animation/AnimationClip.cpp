/*
 * Lists the clip and event members that reflection exposes by name, along with the names of the
 * wrap modes.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/content/Reflection.h"

namespace quillon::platform {

QUILLON_FIELDS_OF(AnimationEvent, Time, FunctionName, IntParameter, FloatParameter, StringParameter)

QUILLON_ENUM_NAMES_DEFINE(WrapMode, Default, Once, Loop, PingPong, ClampForever)

void AnimationClip::Reflect(Reflection<AnimationClip>& r) {
    r.Field("Length", &AnimationClip::Length)
        .Field("Loop", &AnimationClip::Loop)
        .Field("WrapMode", &AnimationClip::Wrap)
        .Field("Events", &AnimationClip::Events);
}

}  // namespace quillon::platform
