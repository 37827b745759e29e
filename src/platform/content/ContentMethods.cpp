/*
 * Keeps two process-wide tables: the methods that content may call, by type and method name, and
 * the authored listeners recorded for each component. A cloned component gets its listeners in two
 * steps. CopyTo stores the original's bindings under the copy, marked as not wired, and WireCopy
 * later redirects their targets through the clone map and connects them. Entries of destroyed
 * components stay until a sweep removes them.
 */
#include "platform/content/ContentMethods.h"

#include <map>
#include <unordered_map>

#include "platform/object/ComponentRegistry.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace quillon::platform {
namespace {

using MethodTable = std::map<std::string, std::map<std::string, ContentMethod, std::less<>>, std::less<>>;

MethodTable& Methods() {
    // Built on the first call, so code that registers methods during static initialisation finds
    // the table ready.
    static MethodTable table = [] {
        MethodTable t;
        ContentMethod setActive;
        setActive.Bool = [](Object& o, bool active) { static_cast<GameObject&>(o).SetActive(active); };
        t["GameObject"]["SetActive"] = setActive;
        return t;
    }();
    return table;
}

struct BindingEntry {
    Ref<Component> Owner;  // keeps the key's control block alive while the entry exists
    std::vector<ContentBinding> Bindings;
    bool Wired = true;
};

// Keyed by the owner's control block, which outlives the owner as long as the entry holds a Ref.
std::unordered_map<const ObjectControl*, BindingEntry>& Table() {
    static std::unordered_map<const ObjectControl*, BindingEntry> table;
    return table;
}

std::size_t& SweepAt() {
    static std::size_t at = 64;
    return at;
}

// Does nothing until the table reaches the limit, then drops entries whose owner is gone and sets
// the next limit to twice the survivors, at least 64. With 100 survivors the next sweep comes at
// 200 entries, with 10 at 64.
void SweepDead() {
    auto& table = Table();
    if (table.size() < SweepAt()) return;
    std::erase_if(table, [](const auto& entry) { return !entry.second.Owner; });
    SweepAt() = std::max<std::size_t>(64, table.size() * 2);
}

}  // namespace

void ContentMethods::Add(std::string_view componentType, std::string_view name, const ContentMethod& method) {
    ContentMethod& entry = Methods()[std::string(componentType)][std::string(name)];
    // Only the signatures that are set overwrite, so overloads added under one name by separate
    // calls gather in one entry.
    if (method.Void) entry.Void = method.Void;
    if (method.Int) entry.Int = method.Int;
    if (method.Float) entry.Float = method.Float;
    if (method.String) entry.String = method.String;
    if (method.Bool) entry.Bool = method.Bool;
}

const ContentMethod* ContentMethods::Find(std::string_view componentType, std::string_view name) {
    auto& table = Methods();
    auto type = table.find(componentType);
    if (type == table.end()) return nullptr;
    auto it = type->second.find(name);
    return it == type->second.end() ? nullptr : &it->second;
}

void ContentBindings::Record(Component& owner, ContentBinding binding) {
    SweepDead();
    BindingEntry& entry = Table()[owner.Control()];
    if (!entry.Owner) entry = BindingEntry{Ref<Component>(&owner), {}, true};
    entry.Bindings.push_back(std::move(binding));
}

void ContentBindings::CopyTo(const Component& original, Component& copy) {
    auto& table = Table();
    auto it = table.find(original.Control());
    if (it == table.end() || !it->second.Owner || it->second.Bindings.empty()) return;
    // Taken out before the table changes, because inserting the copy's entry may rehash the table
    // and invalidate the iterator.
    std::vector<ContentBinding> bindings = it->second.Bindings;
    SweepDead();
    table[copy.Control()] = BindingEntry{Ref<Component>(&copy), std::move(bindings), false};
}

void ContentBindings::WireCopy(Component& copy, const CloneMap& map) {
    auto& table = Table();
    auto it = table.find(copy.Control());
    if (it == table.end() || it->second.Wired) return;
    // Set before wiring, so a second call cannot connect the same listeners twice.
    it->second.Wired = true;
    for (ContentBinding& binding : it->second.Bindings) {
        Object* target = binding.Target.Get();
        if (!target) continue;
        // A target outside the cloned tree is not in the map and stays, so original and copy then
        // call the same object.
        if (Object* mapped = map.Find(target)) binding.Target = mapped;
        if (Object* now = binding.Target.Get()) binding.Wire(copy, *now);
    }
}

std::size_t ContentBindings::CountFor(const Component& owner) {
    auto& table = Table();
    auto it = table.find(owner.Control());
    return it == table.end() || !it->second.Owner ? 0 : it->second.Bindings.size();
}

}  // namespace quillon::platform
