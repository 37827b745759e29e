#pragma once

namespace quillon {

// Something that can be switched on (panels, ability presenters).
class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void Activate() = 0;
};

}  // namespace quillon
