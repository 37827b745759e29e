#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace quillon {

// Objects by tag for the targeters, in the engine's find order. The first question about a tag
// in a frame walks the scenes; later questions in the same frame reuse that list while no object
// has been made since, re-checked at each read (an object destroyed, hidden or re-tagged since is
// left out). An object given the tag later in the same frame is seen from the next frame on.
class TagLookup {
public:
    explicit TagLookup(platform::Engine& engine) { (void)engine; }

    // The current engine's lookup.
    static TagLookup& Current();

    // Fills `out` with the live, active objects tagged `tag`; `out` is cleared first.
    void Find(std::string_view tag, std::vector<platform::GameObject*>& out);

private:
    struct Entry {
        std::int64_t Frame = -1;
        int Created = -1;
        std::vector<platform::Ref<platform::GameObject>> Objects;
    };
    std::unordered_map<std::string, Entry> byTag_;
    std::vector<platform::GameObject*> scratch_;
};

}  // namespace quillon
