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

void TagLookup::Find(std::string_view tag, std::vector<platform::GameObject*>& out) {
    out.clear();
    const std::int64_t frame = platform::Time::FrameCount();
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), Entry{}).first;
    Entry& entry = it->second;
    const int created = platform::Object::CreationCount();
    if (entry.Frame != frame || entry.Created != created) {
        entry.Frame = frame;
        entry.Created = created;
        entry.Objects.clear();
        for (platform::GameObject* root : platform::AllRootObjects()) {
            root->Walk(false, [&](const platform::GameObject& go) {
                if (go.CompareTag(tag)) entry.Objects.emplace_back(const_cast<platform::GameObject*>(&go));
                return true;
            });
        }
    }
    for (const auto& ref : entry.Objects) {
        platform::GameObject* go = ref.Get();
        if (go && go->CompareTag(tag) && go->ActiveInHierarchy()) out.push_back(go);
    }
}

}  // namespace quillon
