#pragma once

#include "shared/IActivatable.h"

namespace quillon {

// Something that can be switched on and off again.
class IToggleable : public virtual IActivatable {
public:
    virtual bool ActivationState() const = 0;
    virtual void Deactivate() = 0;
};

}  // namespace quillon
