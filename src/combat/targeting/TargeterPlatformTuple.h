#pragma once

#include "platform/app/Application.h"
#include "platform/content/ContentFields.h"
#include "platform/object/Ref.h"

namespace quillon {

class Targeter;

// One entry of PickTargeterByPlatform: the targeter to use on one platform.
struct TargeterPlatformTuple {
    platform::Ref<quillon::Targeter> Targeter;
    platform::RuntimePlatform Platform = platform::RuntimePlatform::Linux;
};
QUILLON_FIELDS_OF(TargeterPlatformTuple, Targeter, Platform)

}  // namespace quillon
