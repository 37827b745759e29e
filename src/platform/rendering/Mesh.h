#pragma once

#include <string_view>

#include "platform/content/Asset.h"
#include "platform/math/Bounds.h"
#include "platform/rendering/Renderer.h"

namespace quillon::platform {

template <class T>
class Reflection;

// The shape a renderer draws, by name: one of the front end's primitive shapes, or a model the
// front end loads by the mesh's name (Shape Mesh). Content keeps meshes in assets/Meshes/:
// {"type": "Mesh", "Shape": "Cube", "Bounds": {"Center": [0, 0, 0], "Size": [1, 1, 1]}}.
class Mesh final : public Asset {
    QUILLON_ASSET(Mesh)

public:
    static constexpr std::string_view CONTENT_FOLDER = "Meshes";
    static void Reflect(Reflection<Mesh>& r);

    RendererShape Shape = RendererShape::Mesh;
    platform::Bounds Bounds{Vector3(0.0f), Vector3(1.0f)};  // in the mesh's own space
};

}  // namespace quillon::platform
