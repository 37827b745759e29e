/*
 * Compares two vectors by the distance between them, so one tolerance covers the three axes
 * together, and prints both vectors on failure.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/math/MathTypes.h"

namespace quillon::platform::test {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // A NaN component makes this comparison false, so it is reported as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not near (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

}  // namespace quillon::platform::test
