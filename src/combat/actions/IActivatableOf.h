#pragma once

namespace quillon {

// Something that is switched on with a value: the cooldown presenters get the cooldown in seconds.
template <class T>
class IActivatableOf {
public:
    virtual ~IActivatableOf() = default;
    virtual void Activate(T value) = 0;
};

}  // namespace quillon
