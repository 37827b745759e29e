#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quillon::platform {

// The engine's value types are GLM's; the engine-style helpers live beside them (Mathf.h and friends).
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;  // w, x, y, z; identity is Quaternion(1, 0, 0, 0)
using Matrix4x4 = glm::mat4;

}  // namespace quillon::platform
