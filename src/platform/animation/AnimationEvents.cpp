/*
 * Keeps the process-wide table that maps an event's function name to the component types able to
 * receive it, and dispatches events through it. Registration ends in AddInvoker; firing a clip's
 * events goes through Deliver, which calls Send and warns when nobody received the event. Names
 * must be registered before an event uses them, or the event counts as having no receiver.
 */
#include "platform/animation/AnimationEvents.h"

#include <fmt/format.h>

#include <array>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"

namespace quillon::platform {
namespace {

// One component type's receiver for a name. Matches tests the type without calling anything; Call
// does the same test, then runs the method and returns true.
struct Entry {
    std::type_index Type;
    bool (*Matches)(const Component&);
    std::function<bool(Component&, const AnimationEvent&)> Call;
};

// Built on first use, so registrations made during static initialisation find it ready.
std::unordered_map<std::string, std::vector<Entry>>& Table() {
    static std::unordered_map<std::string, std::vector<Entry>> table;
    return table;
}

}  // namespace

void AnimationEvents::AddInvoker(std::string name, std::type_index type, Matcher matches, Invoker invoker) {
    auto& entries = Table()[std::move(name)];
    for (auto& entry : entries) {
        // Registering a type again under the same name replaces its method but keeps its place in
        // the order.
        if (entry.Type == type) {
            entry.Matches = matches;
            entry.Call = std::move(invoker);
            return;
        }
    }
    entries.push_back(Entry{type, matches, std::move(invoker)});
}

int AnimationEvents::Send(GameObject& target, const AnimationEvent& e) {
    auto it = Table().find(e.FunctionName);
    if (it == Table().end()) return 0;
    // A receiver may add or destroy components: work over handles taken first (kept inline
    // for the usual handful, so an event costs no allocation).
    constexpr std::size_t INLINE = 16;
    const std::size_t count = target.Components().size();
    std::array<Ref<Component>, INLINE> inlineRefs;
    std::vector<Ref<Component>> heapRefs;
    Ref<Component>* refs = inlineRefs.data();
    if (count > INLINE) {
        heapRefs.resize(count);
        refs = heapRefs.data();
    }
    // The count is fixed here: components that a receiver adds don't get this event.
    for (std::size_t k = 0; k < count; ++k) refs[k] = target.Components()[k].get();
    int called = 0;
    for (std::size_t k = 0; k < count; ++k) {
        Component* c = refs[k].Get();
        if (!c) continue;
        // The entries may grow while a receiver runs; index rather than iterate.
        const auto& entries = it->second;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Copied because a receiver may register more methods, which can move or replace the
            // entry while its function is still running.
            auto call = entries[i].Call;
            bool matched = false;
            // A receiver that throws was still the one called.
            if (!Engine::RunComponentCall(c, e.FunctionName.c_str(), [&] { matched = call(*c, e); })) matched = true;
            if (matched) {
                ++called;
                // A component is called once per event. If it matches both a base and a derived
                // entry, the one registered first wins.
                break;
            }
        }
    }
    return called;
}

bool AnimationEvents::HasReceiver(const GameObject& target, std::string_view functionName) {
    auto it = Table().find(std::string(functionName));
    if (it == Table().end()) return false;
    for (auto& c : target.Components()) {
        for (auto& entry : it->second) {
            if (entry.Matches(*c)) return true;
        }
    }
    return false;
}

void AnimationEvents::Deliver(GameObject& target, const AnimationClip& clip, const AnimationEvent& e,
                              std::set<std::string>& warned) {
    if (Send(target, e) > 0) return;
    // The line break keeps the pairs "ab", "c" and "a", "bc" apart. The caller owns the set, so
    // each set gets its own first warning.
    std::string key = clip.Name() + '\n' + e.FunctionName;
    if (!warned.insert(std::move(key)).second) return;
    Log::Warning(fmt::format("'{}' AnimationEvent '{}' on animation '{}' has no receiver! Are you missing a component?",
                             target.Name(), e.FunctionName, clip.Name()));
}

}  // namespace quillon::platform
