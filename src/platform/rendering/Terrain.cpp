/*
 * Answers height queries from a function or a sample grid, and lists the enabled terrains per
 * engine. SetHeightFunction and SetHeights each clear the other source, so SampleHeight has at
 * most one to read; with neither, the terrain is flat at height 0.
 */
#include "platform/rendering/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {

struct TerrainList {
    explicit TerrainList(Engine&) {}
    std::vector<Terrain*> Terrains;
};

// Leaving and reading pass false so that they do not make a list just to find it empty.
TerrainList* Terrains(bool make) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return make ? &e->Service<TerrainList>() : e->FindService<TerrainList>();
}

const std::vector<Terrain*> NO_TERRAINS;

}  // namespace

Terrain::~Terrain() {
    // The list holds raw pointers, so a terrain must be out of it before its memory goes.
    if (auto* list = Terrains(false)) std::erase(list->Terrains, this);
}

void Terrain::OnEnable() {
    if (auto* list = Terrains(true)) list->Terrains.push_back(this);
}

void Terrain::OnDisable() {
    // Erasing keeps the others in the order they were enabled, which decides the result of
    // ActiveTerrain.
    if (auto* list = Terrains(false)) std::erase(list->Terrains, this);
}

Terrain* Terrain::ActiveTerrain() {
    auto* list = Terrains(false);
    return list && !list->Terrains.empty() ? list->Terrains.front() : nullptr;
}

const std::vector<Terrain*>& Terrain::ActiveTerrains() {
    auto* list = Terrains(false);
    return list ? list->Terrains : NO_TERRAINS;
}

Vector3 Terrain::GetPosition() const { return GetTransform() ? GetTransform()->Position() : Vector3(0.0f); }

void Terrain::SetHeightFunction(std::function<float(float, float)> height) {
    heightFunction_ = std::move(height);
    heights_.clear();
    resX_ = resZ_ = 0;
}

void Terrain::SetHeights(int resolutionX, int resolutionZ, std::vector<float> normalizedHeights) {
    // Nothing is changed until the input passes. A 3 x 2 grid needs exactly 6 samples; the product
    // is taken in size_t so that it cannot overflow int.
    if (resolutionX < 1 || resolutionZ < 1 ||
        normalizedHeights.size() != static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ)) {
        Log::Error("Terrain.SetHeights: the samples do not match the resolution; heights unchanged");
        return;
    }
    resX_ = resolutionX;
    resZ_ = resolutionZ;
    heights_ = std::move(normalizedHeights);
    heightFunction_ = nullptr;
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
    const Vector3 origin = GetPosition();
    // Onto the terrain; a position that is not a number reads at the near edge.
    auto onto = [](float offset, float size) {
        // The negated tests are also true for NaN, which a plain `offset <= 0` would let through.
        if (!(size > 0.0f) || !(offset > 0.0f)) return 0.0f;
        return std::min(offset, size);
    };
    const float x = onto(worldPosition.x - origin.x, Size.x);
    const float z = onto(worldPosition.z - origin.z, Size.z);
    // The function's result is returned as it is, not scaled by Size.y as grid samples are.
    if (heightFunction_) return heightFunction_(x, z);
    if (heights_.empty()) return 0.0f;
    auto at = [&](int ix, int iz) { return heights_[static_cast<std::size_t>(iz) * static_cast<std::size_t>(resX_) + static_cast<std::size_t>(ix)]; };
    // Position in units of grid cells. With Size.x = 100 and 5 samples, x = 30 gives 0.3 * 4 =
    // 1.2: between samples 1 and 2, a fifth of the way.
    const float fx = resX_ > 1 && Size.x > 0.0f ? x / Size.x * static_cast<float>(resX_ - 1) : 0.0f;
    const float fz = resZ_ > 1 && Size.z > 0.0f ? z / Size.z * static_cast<float>(resZ_ - 1) : 0.0f;
    const int x0 = std::min(static_cast<int>(fx), resX_ - 1);
    const int z0 = std::min(static_cast<int>(fz), resZ_ - 1);
    // At the far edge x0 is already the last sample, so the neighbour is held to it instead of
    // reading past the row.
    const int x1 = std::min(x0 + 1, resX_ - 1);
    const int z1 = std::min(z0 + 1, resZ_ - 1);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    const float a = at(x0, z0) + (at(x1, z0) - at(x0, z0)) * tx;
    const float b = at(x0, z1) + (at(x1, z1) - at(x0, z1)) * tx;
    // Blends the two rows along z, then scales to height: a blended 0.5 with Size.y = 30 gives 15.
    return (a + (b - a) * tz) * Size.y;
}

void Terrain::Reflect(Reflection<Terrain>& r) { r.Field("Size", &Terrain::Size); }

}  // namespace quillon::platform
