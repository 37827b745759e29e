/*
 * Keeps the process-wide map from type name to component description, and uses it to make
 * components and call bool methods by name. Descriptions enter through Add; Create looks one up
 * and runs its factory, while CallBoolMethod starts from a live object's components and reads the
 * description each one reports.
 */
#include "platform/object/ComponentRegistry.h"

#include <fmt/format.h>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {
namespace {

std::map<std::string, ComponentType*, std::less<>>& Table() {
    static std::map<std::string, ComponentType*, std::less<>> table;
    return table;
}

}  // namespace

// Stores the address, not a copy, so the description must outlive the table. Adding a second type
// under the same name replaces the first.
void ComponentRegistry::Add(ComponentType& type) { Table()[type.Name] = &type; }

ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

std::vector<ComponentType*> ComponentRegistry::All() {
    std::vector<ComponentType*> all;
    for (auto& [name, type] : Table()) all.push_back(type);
    return all;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    ComponentType* type = Find(name);
    if (!type) {
        Log::Error(fmt::format("Unknown component type '{}'", name));
        return nullptr;
    }
    if (!type->Create) {
        Log::Error(fmt::format("Component type '{}' cannot be created by name", name));
        return nullptr;
    }
    return type->Create();
}

std::optional<bool> CallBoolMethod(GameObject& go, std::string_view componentType, std::string_view method) {
    for (auto& component : go.Components()) {
        const ComponentType& type = component->GetType();
        if (type.Name != componentType) continue;
        auto it = type.BoolMethods.find(std::string(method));
        if (it == type.BoolMethods.end()) {
            Log::Error(fmt::format("{} has no bool method '{}'", componentType, method));
            return std::nullopt;
        }
        std::optional<bool> result;
        // The result stays empty if the method throws before returning. Leaving straight
        // afterwards also means the loop never resumes over a component list the method may have
        // changed.
        RunGuarded([&] { return fmt::format("{}.{}", componentType, method); },
                   [&] { result = it->second(*component); });
        return result;
    }
    Log::Error(fmt::format("No component '{}' on '{}' for method '{}'", componentType, go.Name(), method));
    return std::nullopt;
}

}  // namespace quillon::platform
