/*
 * Registers nothing for reflection, as the component has no authored fields.
 */
#include "ui/widgets/ObjectiveCounter.h"

namespace quillon {

void ObjectiveCounter::Reflect(platform::Reflection<ObjectiveCounter>& r) { (void)r; }

}  // namespace quillon
