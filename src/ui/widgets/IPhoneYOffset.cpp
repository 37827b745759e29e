/*
 * Registers two authored numbers for reflection and has no behaviour of its own.
 */
#include "ui/widgets/IPhoneYOffset.h"

namespace quillon {

void IPhoneYOffset::Reflect(platform::Reflection<IPhoneYOffset>& r) { r.Field("yOffset", &IPhoneYOffset::yOffset).Field("scaleAdjustment", &IPhoneYOffset::scaleAdjustment); }

}  // namespace quillon
