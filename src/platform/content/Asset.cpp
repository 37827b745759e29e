/*
 * Builds an asset's text form, taking the type from the virtual TypeName.
 */
#include "platform/content/Asset.h"

namespace quillon::platform {

std::string Asset::ToString() const {
    std::string text = name_;
    text += " (";
    text += TypeName();
    text += ')';
    return text;
}

}  // namespace quillon::platform
