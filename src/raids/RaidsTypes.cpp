#include "raids/RaidsTypes.h"

namespace quillon {

void RegisterRaidsTypes() {}

}  // namespace quillon
