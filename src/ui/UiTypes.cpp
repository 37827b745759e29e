#include "ui/UiTypes.h"

namespace quillon {

void RegisterUiTypes() {}

}  // namespace quillon
