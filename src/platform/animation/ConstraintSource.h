#pragma once

#include "platform/content/EnumNames.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace quillon::platform {

// One source of a constraint: a transform and how much it counts.
struct ConstraintSource {
    Ref<Transform> SourceTransform;
    float Weight = 1.0f;
};

// Which axes a constraint drives (the others keep the object's own value).
enum class Axis : unsigned { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr Axis operator|(Axis a, Axis b) { return static_cast<Axis>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr bool HasAxis(Axis set, Axis one) { return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0; }
// Content names the single axes and All; other sets are numbers.
QUILLON_ENUM_NAMES_DECLARE(Axis)

}  // namespace quillon::platform
