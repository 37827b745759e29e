/*
 * Compares two vectors component by component with the tolerant float test, stopping at the first
 * mismatch.
 */
#include "shared/Vector3Ext.h"

#include "platform/math/Mathf.h"

namespace quillon {

bool Vector3Ext::Approximately(const platform::Vector3& a, const platform::Vector3& b) {
    using platform::Mathf;
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

}  // namespace quillon
