/*
 * Registers nothing for reflection, as the component has no fields.
 */
#include "ui/widgets/WaveUI.h"

namespace quillon {

void WaveUI::Reflect(platform::Reflection<WaveUI>& r) { (void)r; }

}  // namespace quillon
