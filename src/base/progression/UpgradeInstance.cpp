/*
 * Resolves a value's key from its index.
 */
#include "base/progression/UpgradeInstance.h"

namespace quillon {

const std::string& UpgradeInstance::Identifier() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (IdentifierIndex < 0 || static_cast<std::size_t>(IdentifierIndex) >= Identifiers.size()) return none;
    return Identifiers[static_cast<std::size_t>(IdentifierIndex)];
}

}  // namespace quillon
