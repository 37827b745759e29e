#pragma once

namespace quillon {

// Anything that can show a progress from 0 to 1 (the boot screen's load bar). Implemented by a
// scene component so that scenes can point at it.
class IProgressSlider {
public:
    virtual ~IProgressSlider() = default;
    virtual void SetValue(float value) = 0;
};

}  // namespace quillon
