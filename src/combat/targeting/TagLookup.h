#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace quillon {

// Objects by tag for the targeters, in the engine's find order, with their world positions. The
// first question about a tag in a frame walks the scenes (active objects with the tag); later
// questions in the same frame reuse that list while no object has been made since, leaving out
// objects destroyed meanwhile. The positions are read again whenever any transform has moved
// since they were read. An object re-tagged or hidden later in the same frame is seen as it was
// until the next frame.
class TagLookup {
public:
    explicit TagLookup(platform::Engine& engine) { (void)engine; }

    // The current engine's lookup.
    static TagLookup& Current();

    struct Found {
        const std::vector<platform::GameObject*>& Objects;
        const std::vector<platform::Vector3>& Positions;  // world positions, index for index
    };
    // The live objects tagged `tag`; valid until the next call.
    Found Find(std::string_view tag);

private:
    struct Entry {
        std::int64_t Frame = -1;
        int Created = -1;
        std::vector<platform::Ref<platform::GameObject>> Objects;
        std::vector<platform::GameObject*> Live;
        std::uint64_t PositionsEpoch = 0;
        std::vector<platform::Vector3> Positions;
    };
    static Found Refreshed(Entry& entry, bool force);
    std::unordered_map<std::string, Entry> byTag_;
};

}  // namespace quillon
