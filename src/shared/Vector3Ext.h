#pragma once

#include "platform/math/MathTypes.h"

namespace quillon {

class Vector3Ext {
public:
    Vector3Ext() = delete;

    // Mathf::Approximately on x, then y, then z; the first component that differs decides.
    static bool Approximately(const platform::Vector3& a, const platform::Vector3& b);
};

}  // namespace quillon
