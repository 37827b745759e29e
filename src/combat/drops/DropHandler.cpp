#include "combat/drops/DropHandler.h"

#include "platform/content/Reflection.h"

namespace quillon {

void DropHandler::Reflect(platform::Reflection<DropHandler>& r) {
    r.Field("DropOccured", &DropHandler::DropOccured);
}

}  // namespace quillon
