/*
 * Turns JSON values into engine values: vectors of numbers, rotations, colours, curves,
 * rectangles, bounds, layer masks, asset references, object paths and listeners. The readers built
 * on ReadFloats fill a local buffer first and assign the result only when all of it was read, so a
 * bad value leaves the field as it was. Failures are recorded in the ContentReader under its
 * current path. Object paths are only read as text here; FindComponent and ListenerTarget do their
 * search once the caller has the GameObject.
 */
#include "platform/content/ContentValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <fmt/format.h>

#include "platform/object/GameObject.h"
#include "platform/math/QuaternionMath.h"
#include "platform/content/Resources.h"

namespace quillon::platform::content_detail {
namespace {

bool NumberAt(const JsonValue& in, float& out, ContentReader& reader) {
    if (!in.is_number()) return reader.Fail("expected a number but found " + json_detail::TypeName(in));
    const double value = in.get<double>();
    // Checked before the cast, since a finite double beyond float's range has no proper float
    // value: 1e39 is refused because the largest float is about 3.4e38. Infinities and NaN are not
    // subject to this test.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return reader.Fail(fmt::format("the number {} is out of range for a real number", in.dump()));
    }
    out = static_cast<float>(value);
    return true;
}

// The caller must have checked that the value is an integer. Unsigned values are compared as
// unsigned, because a huge one read as signed would wrap: 18446744073709551615 would become -1 and
// seem to fit.
bool WholeNumberAt(const JsonValue& in, int& out, ContentReader& reader) {
    const bool fits = in.is_number_unsigned()
                          ? in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : in.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                in.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return reader.Fail(fmt::format("the number {} is out of range for a whole number", in.dump()));
    out = static_cast<int>(in.get<std::int64_t>());
    return true;
}

// Expects an object, which callers check first. The offending key is pushed on the path before
// failing, so the message points at that member and not at its parent.
bool CheckMembers(const JsonValue& in, std::initializer_list<std::string_view> known, ContentReader& reader) {
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            reader.PushMember(it.key());
            reader.Fail("unknown member '" + it.key() + "'");
            reader.Pop();
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// An array fills `out` by position and needs between minCount and count numbers. An object fills
// it by name and may leave members out whatever minCount says, so `out` must hold `count` floats
// already set to their defaults. On failure some elements may have been written, which is why
// callers pass a local buffer.
bool ReadFloats(const JsonValue& in, float* out, std::size_t minCount, std::size_t count, const char* const* names,
                ContentReader& reader) {
    if (in.is_array()) {
        if (in.size() < minCount || in.size() > count) {
            return reader.Fail(fmt::format("expected {} numbers but found {}", count, in.size()));
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            reader.PushIndex(i);
            const bool ok = NumberAt(in[i], out[i], reader);
            reader.Pop();
            if (!ok) return false;
        }
        return true;
    }
    if (in.is_object()) {
        for (auto it = in.begin(); it != in.end(); ++it) {
            // Starting at `count` marks the key as unknown until a name matches.
            std::size_t index = count;
            for (std::size_t i = 0; i < count; ++i) {
                if (it.key() == names[i]) index = i;
            }
            reader.PushMember(it.key());
            const bool ok = index < count ? NumberAt(it.value(), out[index], reader)
                                          : reader.Fail("unknown member '" + it.key() + "'");
            reader.Pop();
            if (!ok) return false;
        }
        return true;
    }
    return reader.Fail("expected an array of numbers but found " + json_detail::TypeName(in));
}

// The JSON form decides the meaning: an array is three Euler angles, an object holds the
// quaternion's own components. Members missing from the object come from the identity rotation, so
// {} reads as no rotation.
bool ReadQuaternion(const JsonValue& in, Quaternion& value, ContentReader& reader) {
    if (in.is_array()) {
        static const char* const names[] = {"x", "y", "z"};
        float euler[3] = {0, 0, 0};
        if (!ReadFloats(in, euler, 3, 3, names, reader)) return false;
        value = QuaternionMath::Euler(euler[0], euler[1], euler[2]);
        return true;
    }
    static const char* const names[] = {"x", "y", "z", "w"};
    float parts[4] = {0, 0, 0, 1};
    if (!ReadFloats(in, parts, 4, 4, names, reader)) return false;
    // The constructor is given w first, although the names list keeps it last.
    value = Quaternion(parts[3], parts[0], parts[1], parts[2]);
    return true;
}

bool ReadColor(const JsonValue& in, Color& value, ContentReader& reader) {
    if (in.is_string()) {
        const std::string& text = in.get_ref<const std::string&>();
        // Seven characters are '#' and three hex pairs, nine add a pair for alpha.
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channels[4] = {0, 0, 0, 1};
            bool ok = true;
            // Pair i starts at character 1 + 2i. "#FF8000" gives 255, 128 and 0, so about 1, 0.502
            // and 0, and the loop ends at i = 3 with alpha still 1.
            for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
                const int hi = HexDigit(text[1 + i * 2]);
                const int lo = HexDigit(text[2 + i * 2]);
                // The channel computed from a bad digit is meaningless, but clearing `ok` keeps it
                // from being used.
                if (hi < 0 || lo < 0) ok = false;
                channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                value = Color(channels[0], channels[1], channels[2], channels[3]);
                return true;
            }
        }
        return reader.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\" but found \"" + text + "\"");
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    float parts[4] = {0, 0, 0, 1};
    // The minimum of three lets an array omit alpha, so [1, 0, 0] is opaque red.
    if (!ReadFloats(in, parts, 3, 4, names, reader)) return false;
    value = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// Each key is an array of two to four numbers or an object with named members. Tangents left out
// are 0, so [0, 1] is a key at time 0 with value 1 and flat tangents. Keys are handed over in file
// order, and the curve is replaced only after the last one was read.
bool ReadCurve(const JsonValue& in, AnimationCurve& value, ContentReader& reader) {
    if (!in.is_array()) return reader.Fail("expected an array of curve keys");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < in.size(); ++i) {
        reader.PushIndex(i);
        static const char* const names[] = {"time", "value", "inTangent", "outTangent"};
        float parts[4] = {0, 0, 0, 0};
        const bool ok = ReadFloats(in[i], parts, 2, 4, names, reader);
        reader.Pop();
        if (!ok) return false;
        keys.push_back(Keyframe{parts[0], parts[1], parts[2], parts[3]});
    }
    value = AnimationCurve(std::move(keys));
    return true;
}

bool ReadRect(const JsonValue& in, Rect& value, ContentReader& reader) {
    static const char* const names[] = {"X", "Y", "Width", "Height"};
    // Starting from the current value lets an object change just the members it names: {"Width":
    // 5} keeps X, Y and Height.
    float parts[4] = {value.X, value.Y, value.Width, value.Height};
    if (in.is_array()) parts[0] = parts[1] = parts[2] = parts[3] = 0.0f;
    if (!ReadFloats(in, parts, 4, 4, names, reader)) return false;
    value = Rect(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

bool ReadBounds(const JsonValue& in, Bounds& value, ContentReader& reader) {
    if (!in.is_object()) return reader.Fail("expected {\"Center\": [x, y, z], \"Size\": [x, y, z]}");
    if (!CheckMembers(in, {"Center", "Size"}, reader)) return false;
    static const char* const names[] = {"x", "y", "z"};
    // Both parts start from the current bounds, so a missing "Center" or "Size", or a missing axis
    // inside an object, keeps its value. {"Size": {"y": 2}} changes the height alone.
    Vector3 center = value.Center();
    Vector3 size = value.Size();
    for (auto [key, target] : {std::pair<const char*, Vector3*>{"Center", &center}, {"Size", &size}}) {
        auto it = in.find(key);
        if (it == in.end()) continue;
        float parts[3] = {(*target).x, (*target).y, (*target).z};
        reader.PushMember(key);
        const bool ok = ReadFloats(*it, parts, 3, 3, names, reader);
        reader.Pop();
        if (!ok) return false;
        *target = Vector3(parts[0], parts[1], parts[2]);
    }
    value = Bounds(center, size);
    return true;
}

bool ReadLayerMask(const JsonValue& in, LayerMask& value, ContentReader& reader) {
    if (in.is_number()) {
        int number = 0;
        // For an integer that does not fit, WholeNumberAt has already recorded its message and the
        // first error wins, so the text here shows only for numbers with a fraction.
        if (!in.is_number_integer() || !WholeNumberAt(in, number, reader)) return reader.Fail("expected a whole number");
        value = LayerMask(number);
        return true;
    }
    if (!in.is_array()) return reader.Fail("expected a mask number or a list of layer names");
    int mask = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        reader.PushIndex(i);
        // An entry that is not text gets the same -1 as an unknown name, and the message below
        // tells the two apart.
        const int layer = in[i].is_string() ? LayerMask::NameToLayer(in[i].get<std::string>()) : -1;
        if (layer < 0) {
            return reader.Fail(in[i].is_string() ? "unknown layer '" + in[i].get<std::string>() + "'" : "expected a layer name");
        }
        reader.Pop();
        // Layers 3 and 5 give 8 | 32 = 40. Repeating a name changes nothing, and an empty list
        // gives mask 0.
        mask |= 1 << layer;
    }
    value = LayerMask(mask);
    return true;
}

// A null result comes with an error recorded in the reader, so callers need not add one. An empty
// folder means that the text is a path, which also changes the wording of the messages.
std::shared_ptr<Asset> LoadReferencedAsset(const JsonValue& in, ContentReader& reader, std::string_view folder,
                                           std::string_view typeName) {
    if (!in.is_string()) {
        reader.Fail("expected an asset " + std::string(folder.empty() ? "path" : "name") + " but found " +
                    json_detail::TypeName(in));
        return nullptr;
    }
    const std::string& name = in.get_ref<const std::string&>();
    std::string why;
    const std::string path = Resources::Resolve(name, folder, &why);
    if (path.empty()) {
        reader.Fail(folder.empty() ? why : "no " + std::string(typeName) + " '" + name + "': " + why);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Resources::LoadShared(path);
    if (!asset) reader.Fail("asset '" + path + "' failed to load");
    return asset;
}

// Takes either a plain path or an object with "path" and an optional "component". A component type
// is checked against the registry at once, so a misspelt one fails at its own field, while the
// path is not looked up yet. The plain form leaves `componentType` untouched, so it should come in
// empty.
bool ReadObjectPath(const JsonValue& in, std::string& path, std::string& componentType, ContentReader& reader) {
    if (in.is_string()) {
        path = in.get<std::string>();
    } else if (in.is_object()) {
        if (!CheckMembers(in, {"path", "component"}, reader)) return false;
        auto p = in.find("path");
        if (p == in.end() || !p->is_string()) return reader.Fail("a reference needs a \"path\" text");
        path = p->get<std::string>();
        auto c = in.find("component");
        if (c != in.end()) {
            if (!c->is_string()) return reader.Fail("\"component\" must be a type name");
            componentType = c->get<std::string>();
            if (!ComponentRegistry::Find(componentType)) return reader.Fail("unknown component type '" + componentType + "'");
        }
    } else {
        return reader.Fail("expected an object path but found " + json_detail::TypeName(in));
    }
    if (path.empty()) return reader.Fail("empty object path");
    return true;
}

// Returns an empty text on success and the error otherwise. Components are tried in the object's
// order until `accept` takes one, so the first fitting component wins when there are several. A
// given type must equal the component's own type name; a component of a derived type does not
// match.
std::string FindComponent(GameObject& target, std::string_view componentType,
                          const std::function<bool(Component&)>& accept) {
    for (auto& c : target.Components()) {
        if (!componentType.empty() && c->GetType().Name != componentType) continue;
        if (accept(*c)) return {};
    }
    if (componentType.empty()) return "'" + target.Name() + "' has no component that the field can hold";
    return "'" + target.Name() + "' has no " + std::string(componentType) + " that the field can hold";
}

bool ReadListener(const JsonValue& in, ListenerBinding& binding, ContentReader& reader) {
    if (!in.is_object()) return reader.Fail("expected a listener object");
    if (!CheckMembers(in, {"target", "component", "method", "argument", "dynamic"}, reader)) return false;
    // Missing, non-text and empty values all fail alike, with the member's name on the path.
    auto text = [&](const char* name, std::string& out) {
        auto it = in.find(name);
        if (it == in.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            reader.PushMember(name);
            reader.Fail(std::string("a listener needs a \"") + name + "\" text");
            reader.Pop();
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    if (!text("target", binding.Target) || !text("component", binding.ComponentType) || !text("method", binding.Method)) {
        return false;
    }
    // "GameObject" is let through because it is not a component type, yet has bindable methods of
    // its own in the method table.
    if (binding.ComponentType != "GameObject" && !ComponentRegistry::Find(binding.ComponentType)) {
        reader.PushMember("component");
        reader.Fail("unknown component type '" + binding.ComponentType + "'");
        reader.Pop();
        return false;
    }
    // This needs the component type read above. The pointer leads into the process-wide method
    // table, whose map nodes do not move, so it stays valid when more methods are registered.
    binding.Methods = ContentMethods::Find(binding.ComponentType, binding.Method);
    if (!binding.Methods) {
        reader.PushMember("method");
        reader.Fail(binding.ComponentType + " has no bindable method '" + binding.Method + "'");
        reader.Pop();
        return false;
    }
    // Read before the argument, because a dynamic listener passes on the event's own value and a
    // fixed argument beside it is an error.
    if (auto d = in.find("dynamic"); d != in.end()) {
        if (!d->is_boolean()) return reader.Fail("\"dynamic\" must be true or false");
        binding.Dynamic = d->get<bool>();
    }
    if (auto a = in.find("argument"); a != in.end()) {
        if (binding.Dynamic) return reader.Fail("a dynamic listener takes no fixed argument");
        if (a->is_boolean()) {
            binding.Argument = a->get<bool>();
        } else if (a->is_number()) {
            reader.PushMember("argument");
            bool fits = false;
            // The way the number is written picks the stored type: 3 is kept as an int and 3.0 as
            // a float.
            if (a->is_number_integer()) {
                int number = 0;
                fits = WholeNumberAt(*a, number, reader);
                binding.Argument = number;
            } else {
                float number = 0;
                fits = NumberAt(*a, number, reader);
                binding.Argument = number;
            }
            reader.Pop();
            if (!fits) return false;
        } else if (a->is_string()) {
            binding.Argument = a->get<std::string>();
        } else {
            return reader.Fail("an argument is a number, text or true/false");
        }
    } else if (!binding.Dynamic && !binding.Methods->Void) {
        // Without an argument, a method that only takes one gets the event's own.
        binding.Dynamic = true;
    }
    return true;
}

// Gives the object on which the listener's method is called: the GameObject itself or its first
// component with exactly the named type. The pointer does not own its target, and `error` is
// written only when null is returned.
Object* ListenerTarget(GameObject& go, const ListenerBinding& binding, std::string& error) {
    if (binding.ComponentType == "GameObject") return &go;
    for (auto& c : go.Components()) {
        if (c->GetType().Name == binding.ComponentType) return c.get();
    }
    error = "'" + go.Name() + "' has no " + binding.ComponentType + " for the listener";
    return nullptr;
}

}  // namespace quillon::platform::content_detail
