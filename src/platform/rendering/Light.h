#pragma once

#include <vector>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"

namespace quillon::platform {

enum class LightType { Spot, Directional, Point };

// A light on its object: colour, intensity and the reach of point and spot lights. Data the front
// end draws with; the enabled lights of the running engine are listed in the order they were enabled.
class Light final : public Behaviour {
    QUILLON_COMPONENT(Light)

public:
    static void Reflect(Reflection<Light>& r);

    Light() = default;
    Light(const Light&) = default;
    ~Light() override;

    LightType Type = LightType::Point;
    platform::Color Color = platform::Color::WHITE;
    float Intensity = 1.0f;
    float Range = 10.0f;      // point and spot lights, world units
    float SpotAngle = 30.0f;  // spot lights, degrees
    int CullingMask = -1;     // layers lit

    static const std::vector<Light*>& AllLights();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quillon::platform
