#pragma once

#include <functional>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A height field under the scene. Heights come from a function of the terrain-local (x, z) or
// from a grid of samples spread over `Size` (bilinear between them). Points outside the terrain
// take the height at its nearest edge.
class Terrain final : public Behaviour {
    QUILLON_COMPONENT(Terrain)

public:
    static void Reflect(Reflection<Terrain>& r);
    Terrain() = default;
    Terrain(const Terrain&) = default;
    ~Terrain() override;

    Vector3 Size{100.0f, 30.0f, 100.0f};  // width (x), greatest height (y), length (z)

    // The first enabled terrain in the loaded scenes; null when there is none.
    static Terrain* ActiveTerrain();
    static const std::vector<Terrain*>& ActiveTerrains();

    // Height above the terrain's own position at a world point (x and z are used).
    float SampleHeight(Vector3 worldPosition) const;
    Vector3 GetPosition() const;

    void SetHeightFunction(std::function<float(float x, float z)> height);
    // `resolutionX` x `resolutionZ` samples in row order (z rows of x), each 0..1 of Size.y.
    void SetHeights(int resolutionX, int resolutionZ, std::vector<float> normalizedHeights);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<float(float, float)> heightFunction_;
    int resX_ = 0;
    int resZ_ = 0;
    std::vector<float> heights_;
};

}  // namespace quillon::platform
