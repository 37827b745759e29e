#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/object/Ref.h"

namespace quillon::platform {

class CloneMap;
class Component;
class Object;

// The fixed argument of an authored listener: none, or an int, float, text or bool.
using MethodArgument = std::variant<std::monostate, int, float, std::string, bool>;

// The public methods of one component type that content may bind listeners to, by signature.
struct ContentMethod {
    std::function<void(Object&)> Void;
    std::function<void(Object&, int)> Int;
    std::function<void(Object&, float)> Float;
    std::function<void(Object&, const std::string&)> String;
    std::function<void(Object&, bool)> Bool;
};

// Process-wide table of bindable methods: component type name -> method name -> signatures.
// The type "GameObject" has SetActive(bool) built in.
class ContentMethods {
public:
    // Adds the signatures `method` has to those already known for the name.
    static void Add(std::string_view componentType, std::string_view name, const ContentMethod& method);
    static const ContentMethod* Find(std::string_view componentType, std::string_view name);
};

// An authored listener as it was wired, kept per component so that a copy of the component
// (Instantiate, clone) gets the same listener pointed at the copy of its target.
struct ContentBinding {
    Ref<Object> Target;
    std::function<void(Component& owner, Object& target)> Wire;
};

class ContentBindings {
public:
    static void Record(Component& owner, ContentBinding binding);
    // The bindings of `original`, kept for `copy` with their targets not yet remapped.
    static void CopyTo(const Component& original, Component& copy);
    // Points the copy's bindings at the copies of their targets and wires them.
    static void WireCopy(Component& copy, const CloneMap& map);
    static std::size_t CountFor(const Component& owner);
};

}  // namespace quillon::platform
