#pragma once

#include "ui/views/IToggleable.h"

namespace quillon {

// Marks the full-screen panels.
class IPanel : public virtual IToggleable {};

}  // namespace quillon
