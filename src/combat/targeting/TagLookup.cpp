/*
 * Keeps, for each tag, the tagged objects and their positions, shared by the targeters of one
 * engine. Find decides between a new scene walk and the stored list, then Refreshed brings the
 * positions in line. The result refers into the stored entry rather than holding copies.
 */
#include "combat/targeting/TagLookup.h"

#include <stdexcept>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace quillon {

TagLookup& TagLookup::Current() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) throw std::logic_error("TagLookup used outside an engine");
    return engine->Service<TagLookup>();
}

TagLookup::Found TagLookup::Refreshed(Entry& entry, bool force) {
    const std::uint64_t epoch = platform::Transform::ChangeEpoch();
    // A changed Live list needs force: the epoch alone may be unchanged, and the positions would
    // no longer match the objects index for index.
    if (force || entry.PositionsEpoch != epoch) {
        entry.PositionsEpoch = epoch;
        entry.Positions.resize(entry.Live.size());
        for (std::size_t i = 0; i < entry.Live.size(); ++i) entry.Positions[i] = entry.Live[i]->GetTransform()->Position();
    }
    return Found{entry.Live, entry.Positions};
}

TagLookup::Found TagLookup::Find(std::string_view tag) {
    const std::int64_t frame = platform::Time::FrameCount();
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), Entry{}).first;
    Entry& entry = it->second;
    const int created = platform::Object::CreationCount();
    // A new entry starts with both values at -1, so its first question walks the scenes.
    if (entry.Frame != frame || entry.Created != created) {
        entry.Frame = frame;
        entry.Created = created;
        entry.Objects.clear();
        entry.Live.clear();
        for (platform::GameObject* root : platform::AllRootObjects()) {
            root->Walk(false, [&](const platform::GameObject& go) {
                if (!go.CompareTag(tag)) return true;
                auto* object = const_cast<platform::GameObject*>(&go);
                entry.Objects.emplace_back(object);
                entry.Live.push_back(object);
                return true;
            });
        }
        return Refreshed(entry, true);
    }
    // Destroyed since the walk (at once, outside the end-of-frame pass): leave it out.
    bool allAlive = true;
    for (const auto& ref : entry.Objects) {
        if (!ref.Get()) {
            allAlive = false;
            break;
        }
    }
    // Live holds raw pointers, which cannot show a destruction, so it is rebuilt from the refs. If
    // the second of three objects is gone, Live keeps the first and third and Positions shrinks to
    // two.
    if (!allAlive) {
        entry.Live.clear();
        for (const auto& ref : entry.Objects) {
            if (platform::GameObject* go = ref.Get()) entry.Live.push_back(go);
        }
    }
    return Refreshed(entry, !allAlive);
}

}  // namespace quillon
