#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/storage/Json.h"
#include "platform/content/ContentReader.h"

namespace quillon::platform {

class GameObject;

// Builds objects from their JSON description, shared by templates and scenes:
//   {"name": "Door", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Door", "enabled": true, "Speed": 2, ...}],
//    "children": [{...}]}
// Every member but "name" is optional. References among the objects are paths from a root
// ("Door/Hinge") and are resolved by Resolve once every object exists.
class ObjectBuilder {
public:
    explicit ObjectBuilder(ContentReader& reader) : reader_(reader) {}

    // The "name" of a description (its fallback when it has none).
    static std::string NameOf(const JsonValue& description, const std::string& fallback);
    // Reads `description` into `go` (made by the caller under that name) and its new children.
    bool Read(const JsonValue& description, GameObject& go);
    // Points every reference read so far at its object among `roots`.
    bool Resolve(const std::vector<GameObject*>& roots);

private:
    bool ReadComponent(const JsonValue& description, GameObject& go);
    ContentReader& reader_;
};

// The object at `path` ("Root/Child/Grandchild") among `roots`, inactive ones included.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path);

}  // namespace quillon::platform
