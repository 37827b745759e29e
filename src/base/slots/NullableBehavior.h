#pragma once

#include <optional>

#include "platform/content/ContentFields.h"

namespace quillon {

// What a consumer should do with a value that is absent; nothing reads it yet.
enum class NullBehavior : int { Ignore = 0, SetNull = 1 };
QUILLON_ENUM_NAMES(NullBehavior, Ignore, SetNull)

// An authored value that may be absent.
template <class T>
struct NullableBehavior {
    std::optional<T> Value;
    NullBehavior Behavior = NullBehavior::Ignore;

    bool HasValue() const { return Value.has_value(); }
};

}  // namespace quillon
