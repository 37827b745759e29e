/*
 * Turns a JSON value into a C++ field by choosing a reader from the field's type at compile time,
 * and later points copied references at copied objects. ContentRead recurses through containers
 * and described structs, pushing each index or member name onto the reader so that an error knows
 * its place. Assets are loaded at once, but object references and authored listeners are queued as
 * PendingReferences that hold the address of their field or owner, so those must not move until
 * the queue has run. After a clone, ContentRemap walks vectors, optionals and described structs to
 * find the references. Reading stops at the first failure.
 */
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/object/LayerMask.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/math/Color.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/storage/Json.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentMethods.h"
#include "platform/content/ContentReader.h"

// How content values are read from JSON, and how references among them follow a clone.
//
//   bool, integers, floats, strings     JSON literals
//   enums                               a number, or a name listed with QUILLON_ENUM_NAMES
//   Vector2/3/4                         [x, y, ...] or {"x": .., "y": ..}
//   Quaternion                          [x, y, z] Euler degrees, or {"x", "y", "z", "w"}
//   Color                               [r, g, b(, a)], {"r", "g", "b", "a"} or "#RRGGBB(AA)"
//   AnimationCurve                      [[time, value(, inTangent, outTangent)], ...] or key objects
//   Rect                                [x, y, width, height] or {"X", "Y", "Width", "Height"}
//   Bounds                              {"Center": [x, y, z], "Size": [x, y, z]}
//   LayerMask                           a number, or a list of layer names ["Ground", "Default"]
//   std::vector<T>, std::optional<T>    arrays, null or a value
//   structs with QUILLON_FIELDS or      objects of their fields (an unknown member is an error)
//     QUILLON_JSON_FIELDS
//   T* with T a data asset (Template    the asset's path: "Upgrades/Player/MaxHp"
//     included)
//   Ref<T> with T GameObject, a         (templates and scenes only) "Root/Child" or
//     component or an interface         {"path": "Root/Child", "component": "Type"}
//   AuthoredEvent<...>                  [{"target": "Root/Button", "component": "Door",
//                                         "method": "Open", "argument": 3}, ...]
//   anything else with a JsonCodec      as the codec reads it

namespace quillon::platform {

class GameObject;

namespace content_detail {
// No content type's pointer converts to this tag's, so the two declarations below are never chosen
// for a field. They only make the names known; the overloads that count are found through the
// namespace of the type being read.
struct NoFieldsTag;
void QuillonContentFields(const NoFieldsTag*);
void QuillonEnumNames(const NoFieldsTag*);

// These traits match the template itself and nothing built on it: a class derived from std::vector
// is not a vector here and goes on to the later branches of ContentRead.
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
// An authored event, or a type built on one (the UI's events): read as a list of listeners.
template <class... A>
std::true_type EventBase(const AuthoredEvent<A...>*);
// The fallback of the pair. A pointer to a class derived from AuthoredEvent prefers the conversion
// to its base over the one to void, so derived events give true_type and other types end here.
// Neither function is called; only the return type is used.
std::false_type EventBase(const void*);
template <class T>
struct IsEvent : decltype(EventBase(static_cast<const T*>(nullptr))) {};

template <class T>
concept HasEnumNames = requires(const T* p) { QuillonEnumNames(p); };
template <class T>
concept ContentDescribed = requires(const T* p) { QuillonContentFields(p); };
template <class T>
concept HasCodec = requires(const JsonValue& in, T& value, JsonReader& reader) {
    { JsonCodec<T>::Read(in, value, reader) } -> std::same_as<bool>;
};
// The pointee may be const: the qualifier is stripped for the test, and AssetTarget strips it
// again for the cast after loading.
template <class T>
concept AssetPointer = std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>;

// The content description is tried first, so a type with both descriptions is read by its content
// fields and its JSON fields are ignored.
template <class T>
auto FieldsOf() {
    if constexpr (ContentDescribed<T>) {
        return QuillonContentFields(static_cast<const T*>(nullptr));
    } else {
        return QuillonJsonFields(static_cast<const T*>(nullptr));
    }
}

// `count` floats from an array of minCount..count numbers or an object of the named members.
bool ReadFloats(const JsonValue& in, float* out, std::size_t minCount, std::size_t count, const char* const* names,
                ContentReader& reader);
// ContentRead hands a false from these readers straight back without adding a message, so each has
// to record its own error with `reader` before it fails.
bool ReadQuaternion(const JsonValue& in, Quaternion& value, ContentReader& reader);
bool ReadColor(const JsonValue& in, Color& value, ContentReader& reader);
bool ReadCurve(const JsonValue& in, AnimationCurve& value, ContentReader& reader);
bool ReadRect(const JsonValue& in, Rect& value, ContentReader& reader);
bool ReadBounds(const JsonValue& in, Bounds& value, ContentReader& reader);
bool ReadLayerMask(const JsonValue& in, LayerMask& value, ContentReader& reader);
// The asset `in` names (loaded now): a path, or a name looked up in `folder` (see
// Resources::Resolve); null with the error recorded, naming what was looked for.
std::shared_ptr<Asset> LoadReferencedAsset(const JsonValue& in, ContentReader& reader, std::string_view folder,
                                           std::string_view typeName);

// The folder under assets/ that holds T's assets, for references by name (empty: paths only).
template <class T>
constexpr std::string_view AssetFolder() {
    if constexpr (requires { T::CONTENT_FOLDER; }) {
        return T::CONTENT_FOLDER;
    } else {
        return {};
    }
}
// Used for the wording of errors. A type without StaticTypeName is simply called "asset", so it
// can still be referenced.
template <class T>
constexpr std::string_view AssetTypeName() {
    if constexpr (requires { T::StaticTypeName(); }) {
        return T::StaticTypeName();
    } else {
        return "asset";
    }
}
// Limited to shared pointers whose pointee derives from Asset; other shared pointers are not
// treated as paths and need a codec to be readable.
template <class T>
struct IsSharedAsset : std::false_type {};
template <class U>
    requires std::is_base_of_v<Asset, std::remove_cv_t<U>>
struct IsSharedAsset<std::shared_ptr<U>> : std::true_type {
    using Target = std::remove_cv_t<U>;
};
// The plain asset class behind either form of reference: `const Mesh*` and `std::shared_ptr<const
// Mesh>` both give Mesh, which is the type the loaded asset is cast to.
template <class T>
struct AssetTarget {
    using Type = std::remove_cv_t<std::remove_pointer_t<T>>;
};
template <class U>
struct AssetTarget<std::shared_ptr<U>> {
    using Type = std::remove_cv_t<U>;
};
// The key has to be std::string because it comes from a JSON member name. The comparator and
// allocator are free.
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
// Splits a reference into its object path and optional component type.
bool ReadObjectPath(const JsonValue& in, std::string& path, std::string& componentType, ContentReader& reader);
// The component of `target` that `accept` takes (the named type when given).
std::string FindComponent(GameObject& target, std::string_view componentType,
                          const std::function<bool(Component&)>& accept);
// An authored listener's description, checked against the method table of its component type.
struct ListenerBinding {
    // The object path, handed to the pending reference so that the object can be found once the
    // tree exists.
    std::string Target;
    std::string ComponentType;
    std::string Method;
    // Which alternative is held selects the overload in MakeListener: index 0 is no argument, 1 an
    // int, 2 a float, 3 a string and 4 a bool.
    MethodArgument Argument;
    // When set, Argument is ignored and the method receives the value the event is raised with.
    bool Dynamic = false;
    // Must be set before MakeListener runs, which dereferences it unchecked. Copies of the binding
    // share this pointer, so the table entry has to outlive every binding that may still be wired.
    const ContentMethod* Methods = nullptr;
};
bool ReadListener(const JsonValue& in, ListenerBinding& binding, ContentReader& reader);
// Gives null with `error` filled in when the object cannot serve as the target; the caller passes
// that text on as the result of the pending reference.
Object* ListenerTarget(GameObject& go, const ListenerBinding& binding, std::string& error);

// References and const are dropped first, so an event of `const std::string&` counts as a string
// and gives 3. The match is otherwise exact: a double or an unsigned int gives 0, which no dynamic
// listener accepts.
template <class T>
constexpr int DynamicKind() {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, int>) return 1;
    else if constexpr (std::is_same_v<D, float>) return 2;
    else if constexpr (std::is_same_v<D, std::string>) return 3;
    else if constexpr (std::is_same_v<D, bool>) return 4;
    else return 0;
}

// The listener that calls the bound method, or an empty function when the signature is missing.
// With an empty `ref` it only checks the signature.
template <class... Args>
std::function<void(Args...)> MakeListener(const ListenerBinding& binding, const Ref<Object>& ref, std::string& error) {
    const ContentMethod& m = *binding.Methods;
    // A dynamic listener needs an event with exactly one argument, of a kind the method has an
    // overload for. Events with no argument or with two fall through to the error, as does a kind
    // of 0. The `if constexpr` chain also keeps calls that would not compile for this argument
    // type from being instantiated.
    if (binding.Dynamic) {
        if constexpr (sizeof...(Args) == 1) {
            using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            constexpr int kind = DynamicKind<A>();
            if constexpr (kind == 1) {
                if (m.Int) return [ref, f = m.Int](Args... a) { if (Object* t = ref.Get()) f(*t, a...); };
            } else if constexpr (kind == 2) {
                if (m.Float) return [ref, f = m.Float](Args... a) { if (Object* t = ref.Get()) f(*t, a...); };
            } else if constexpr (kind == 3) {
                if (m.String) return [ref, f = m.String](Args... a) { if (Object* t = ref.Get()) f(*t, a...); };
            } else if constexpr (kind == 4) {
                if (m.Bool) return [ref, f = m.Bool](Args... a) { if (Object* t = ref.Get()) f(*t, a...); };
            }
        }
        error = "method '" + binding.Method + "' of '" + binding.ComponentType + "' cannot take the event's argument";
        return {};
    }
    // The authored argument is copied into the listener and the event's own arguments are dropped,
    // so the same method can be wired to events of different signatures. The target is looked up
    // through `ref` on each call, and a listener whose target is gone does nothing.
    switch (binding.Argument.index()) {
        case 0:
            if (m.Void) return [ref, f = m.Void](Args...) { if (Object* t = ref.Get()) f(*t); };
            break;
        case 1:
            if (m.Int) return [ref, f = m.Int, v = std::get<int>(binding.Argument)](Args...) { if (Object* t = ref.Get()) f(*t, v); };
            // JSON writes a whole number without a fraction, so an int may also feed a float
            // method: "argument": 3 calls a method that has only a Float overload with 3.0f. The
            // Int overload wins when both exist.
            if (m.Float) {
                return [ref, f = m.Float, v = static_cast<float>(std::get<int>(binding.Argument))](Args...) {
                    if (Object* t = ref.Get()) f(*t, v);
                };
            }
            break;
        // There is no conversion the other way: 2.5 for a method that takes only an int ends in
        // the error below rather than being cut to 2.
        case 2:
            if (m.Float) return [ref, f = m.Float, v = std::get<float>(binding.Argument)](Args...) { if (Object* t = ref.Get()) f(*t, v); };
            break;
        case 3:
            if (m.String) {
                return [ref, f = m.String, v = std::get<std::string>(binding.Argument)](Args...) {
                    if (Object* t = ref.Get()) f(*t, v);
                };
            }
            break;
        case 4:
            if (m.Bool) return [ref, f = m.Bool, v = std::get<bool>(binding.Argument)](Args...) { if (Object* t = ref.Get()) f(*t, v); };
            break;
    }
    error = "method '" + binding.Method + "' of '" + binding.ComponentType + "' does not take that argument";
    return {};
}

template <class... Args>
std::function<void(Args...)> MakeListenerFor(AuthoredEvent<Args...>*, const ListenerBinding& binding, const Ref<Object>& ref,
                                             std::string& error) {
    // The event pointer serves only to deduce Args, also from a class derived from AuthoredEvent,
    // and is never dereferenced.
    return MakeListener<Args...>(binding, ref, error);
}

}  // namespace content_detail

// Declared ahead because ReadStruct and RemapStruct call these two while ContentRead and
// ContentRemap call them back. For a field such as an int or a std::vector<int>, lookup by
// argument would not find them in this namespace.
template <class T>
bool ContentRead(const JsonValue& in, T& value, ContentReader& reader);
template <class T>
void ContentRemap(T& value, const CloneMap& map);

namespace content_detail {

// Goes through the members of the JSON object, not the fields of the struct, so a field the JSON
// leaves out keeps the value it already had. A null keeps the whole struct as it was.
template <class T>
bool ReadStruct(const JsonValue& in, T& value, ContentReader& reader) {
    const auto info = FieldsOf<T>();
    if (in.is_null()) return true;
    if (!in.is_object()) return reader.Fail("expected an object for " + std::string(info.TypeName));
    for (auto it = in.begin(); it != in.end(); ++it) {
        const std::string& key = it.key();
        bool found = false;
        bool ok = true;
        std::apply(
            [&](const auto&... field) {
                auto readOne = [&](const auto& f) {
                    // `found` makes the first field with a matching name win and the rest of the
                    // pack skip. It is kept apart from `ok` so that a known field with a bad value
                    // is not reported as unknown too.
                    if (found || f.Name != key) return;
                    found = true;
                    reader.PushMember(key);
                    ok = ContentRead(it.value(), value.*(f.Member), reader);
                    reader.Pop();
                };
                (readOne(field), ...);
            },
            info.Fields_);
        if (!found) {
            reader.PushMember(key);
            reader.Fail("unknown field '" + key + "' of " + std::string(info.TypeName));
            reader.Pop();
            return false;
        }
        // Members read before the failing one stay written, so after a false result the struct may
        // be partly filled.
        if (!ok) return false;
    }
    return true;
}

template <class T>
void RemapStruct(T& value, const CloneMap& map) {
    const auto info = FieldsOf<T>();
    std::apply([&](const auto&... field) { (ContentRemap(value.*(field.Member), map), ...); }, info.Fields_);
}

// An interface need not derive from Component, so for it the link is found at run time and may be
// null. For component types the cast is settled at compile time.
template <class U>
Component* AsComponent(U* target) {
    if constexpr (std::is_base_of_v<Component, U>) {
        return static_cast<Component*>(const_cast<std::remove_cv_t<U>*>(target));
    } else {
        return dynamic_cast<Component*>(const_cast<std::remove_cv_t<U>*>(target));
    }
}

}  // namespace content_detail

// Reads `in` into `value` in place (references point into it until the tree is resolved).
template <class T>
bool ContentRead(const JsonValue& in, T& value, ContentReader& reader) {
    using namespace content_detail;
    // The first branch that fits decides, so the order matters: a described struct that also has a
    // codec is read by its fields, and a vector type is never taken for a struct.
    if constexpr (std::is_enum_v<T>) {
        if constexpr (HasEnumNames<T>) {
            if (in.is_string()) {
                const auto& names = QuillonEnumNames(static_cast<const T*>(nullptr));
                // Matching starts at index 1, so a name held only in entry 0 is reported as
                // unknown.
                for (std::size_t i = 1; i < names.size(); ++i) {
                    if (names[i].first == in.get_ref<const std::string&>()) {
                        value = names[i].second;
                        return true;
                    }
                }
                return reader.Fail("unknown name '" + in.get<std::string>() + "'");
            }
        }
        // Numbers arrive here, and strings too when the enum lists no names. The strict JSON
        // reader keeps its own error, which is carried over to the content reader so that it gets
        // the content path.
        JsonReader json(JsonReadMode::Strict);
        if (JsonRead(in, value, json)) return true;
        return reader.FailJson(*json.Error());
    } else if constexpr (IsVector<T>::value) {
        // Unlike a struct, a vector is emptied by null instead of keeping its defaults.
        value.clear();
        if (in.is_null()) return true;
        if (!in.is_array()) return reader.Fail("expected an array");
        // Sized once before any element is read: growing it inside the loop could move earlier
        // elements and leave pending references pointing at their old places.
        value.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            reader.PushIndex(i);
            const bool ok = ContentRead(in[i], value[i], reader);
            reader.Pop();
            if (!ok) return false;
        }
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        // The value is created first and read in place, so references inside it see their final
        // address. After a failed read the optional still holds that value.
        value.emplace();
        return ContentRead(in, *value, reader);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        constexpr std::size_t n = T::length();
        float parts[4] = {0, 0, 0, 0};
        // The minimum equals the full count, so a Vector3 needs three numbers in an array and [1,
        // 2] is refused. `value` is only written once all parts have been read.
        if (!ReadFloats(in, parts, n, n, names, reader)) return false;
        for (std::size_t i = 0; i < n; ++i) value[static_cast<typename T::length_type>(i)] = parts[i];
        return true;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return ReadQuaternion(in, value, reader);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadColor(in, value, reader);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        return ReadCurve(in, value, reader);
    } else if constexpr (std::is_same_v<T, Rect>) {
        return ReadRect(in, value, reader);
    } else if constexpr (std::is_same_v<T, Bounds>) {
        return ReadBounds(in, value, reader);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return ReadLayerMask(in, value, reader);
    } else if constexpr (AssetPointer<T> || IsSharedAsset<T>::value) {
        using A = typename AssetTarget<T>::Type;
        if (in.is_null()) {
            value = nullptr;
            return true;
        }
        std::shared_ptr<Asset> asset = LoadReferencedAsset(in, reader, AssetFolder<A>(), AssetTypeName<A>());
        if (!asset) return false;
        // The path alone does not tell the type, so the loaded asset is checked here: a material's
        // path in an AudioClip field fails with both the path and the actual type in the message.
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) {
            return reader.Fail("asset '" + asset->Path() + "' is a " + std::string(asset->TypeName()) +
                               ", which the field cannot hold");
        }
        if constexpr (AssetPointer<T>) {
            // A raw pointer does not keep the asset alive once the local shared pointers go, so
            // another owner has to hold it for as long as the field is used. A shared_ptr field
            // takes its own share instead.
            value = typed.get();
        } else {
            value = std::move(typed);
        }
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        value.clear();
        if (in.is_null()) return true;
        if (!in.is_object()) return reader.Fail("expected an object of named values");
        for (auto it = in.begin(); it != in.end(); ++it) {
            reader.PushMember(it.key());
            typename T::mapped_type item{};
            const bool ok = ContentRead(it.value(), item, reader);
            reader.Pop();
            if (!ok) return false;
            // An entry is stored only after its value has been read, so a failing item leaves the
            // entries before it and adds none for itself.
            value.insert_or_assign(it.key(), std::move(item));
        }
        return true;
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        // Cleared before anything can fail, so a null, a refused or an unresolved reference leaves
        // the field empty and not on an old target.
        value.Reset();
        if (in.is_null()) return true;
        if (!reader.AllowsObjectReferences()) {
            return reader.Fail("object references are only allowed in templates and scenes");
        }
        PendingReference pending;
        // The path is taken now because the reader will have moved on by the time the reference is
        // resolved and an error has to name this place.
        pending.Where = reader.CurrentPath();
        if (!ReadObjectPath(in, pending.Path, pending.ComponentType, reader)) return false;
        // Assign writes through this address later and returns the error text, or an empty string
        // once the slot is set. For a component or interface, the dynamic cast both tests the
        // candidate and supplies the pointer, so a component of another type leaves the slot
        // alone.
        T* slot = &value;
        pending.Assign = [slot](GameObject& target, std::string_view componentType) -> std::string {
            if constexpr (std::is_same_v<U, GameObject>) {
                if (!componentType.empty()) return "a GameObject field takes no component type";
                *slot = &target;
                return {};
            } else {
                return FindComponent(target, componentType, [slot](Component& c) {
                    auto* typed = dynamic_cast<U*>(&c);
                    if (!typed) return false;
                    *slot = typed;
                    return true;
                });
            }
        };
        reader.AddPending(std::move(pending));
        return true;
    } else if constexpr (IsEvent<T>::value) {
        if (in.is_null()) return true;
        if (!in.is_array()) return reader.Fail("expected an array of listeners");
        if (!reader.AllowsObjectReferences() || !reader.Owner()) {
            return reader.Fail("authored listeners are only allowed on components of templates and scenes");
        }
        Component* owner = reader.Owner();
        // The event's place inside its component, so that a binding finds it again in a copy.
        const auto offset = reinterpret_cast<const char*>(&value) - reinterpret_cast<const char*>(owner);
        // Only an event stored inside the component sits at the same offset in a copy; one in a
        // vector's heap block does not. With an owner of 200 bytes and an event of 32, offset 168
        // just fits and 176 is refused. The sign is tested first because a negative offset would
        // turn into a huge unsigned number.
        if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > reader.OwnerSize()) {
            return reader.Fail("authored events must be fields of the component itself");
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            reader.PushIndex(i);
            ListenerBinding binding;
            if (!ReadListener(in[i], binding, reader)) return false;
            std::string error;
            // Building a listener on an empty Ref tests the signature during reading, while the
            // reader still stands at this listener, instead of when the tree is resolved.
            if (!MakeListenerFor(&value, binding, Ref<Object>(), error)) return reader.Fail(error);
            PendingReference pending;
            pending.Where = reader.CurrentPath();
            pending.Path = binding.Target;
            pending.Assign = [binding, owner, offset](GameObject& go, std::string_view) -> std::string {
                std::string error;
                Object* target = ListenerTarget(go, binding, error);
                if (!target) return error;
                // Takes the component and target as parameters and captures neither, so the same
                // function can wire the original or a copy. The event is found again from `self`
                // plus the offset. The error is dropped because the same binding and signature
                // were already checked during reading.
                auto wire = [binding, offset](Component& self, Object& t) {
                    auto* event = reinterpret_cast<T*>(reinterpret_cast<char*>(&self) + offset);
                    std::string ignored;
                    if (auto listener = MakeListenerFor(event, binding, Ref<Object>(&t), ignored)) {
                        event->AddAuthoredListener(std::move(listener), binding.ComponentType + "." + binding.Method);
                    }
                };
                // The first call connects the component just read. Recording the function with its
                // target keeps what is needed to connect another instance, since the listener
                // itself is bound to this one target.
                wire(*owner, *target);
                ContentBindings::Record(*owner, ContentBinding{Ref<Object>(target), wire});
                return {};
            };
            reader.AddPending(std::move(pending));
            reader.Pop();
        }
        return true;
    } else if constexpr (ContentDescribed<T> || JsonDescribed<T>) {
        return ReadStruct(in, value, reader);
    } else if constexpr (HasCodec<T>) {
        JsonReader json(JsonReadMode::Strict);
        if (JsonRead(in, value, json)) return true;
        return reader.FailJson(*json.Error());
    } else {
        // The condition depends on T, so it fails only when a field of an unsupported type is
        // really instantiated, not whenever the header is included.
        static_assert(sizeof(T) == 0, "this field type cannot be read from content");
        return false;
    }
}

// Points the references of a copied value at the copies of their targets.
template <class T>
void ContentRemap(T& value, const CloneMap& map) {
    using namespace content_detail;
    if constexpr (IsVector<T>::value) {
        for (auto& item : value) ContentRemap(item, map);
    } else if constexpr (IsOptional<T>::value) {
        if (value) ContentRemap(*value, map);
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        U* target = value.Get();
        // An empty reference has nothing to follow and stays empty.
        if (!target) return;
        if constexpr (std::is_same_v<U, GameObject>) {
            // A target missing from the map lies outside the cloned tree and is kept. Cloning a
            // door that refers to its own hinge and to a player gives a copy that refers to the
            // new hinge and the same player.
            if (GameObject* copy = map.Find(target)) value = copy;
        } else if (Component* c = AsComponent(target)) {
            if (Component* copy = map.Find(c)) {
                // The map deals in components, so the copy is cast back to the field's type, which
                // may be an interface. If the cast fails, the reference stays on the original
                // target.
                if (auto* typed = dynamic_cast<U*>(copy)) value = typed;
            }
        }
    } else if constexpr (ContentDescribed<T> || JsonDescribed<T>) {
        // Descends into the fields, so a reference nested in a struct inside a vector is reached
        // as well. Plain values and asset pointers fall to the last branch and stay as copied,
        // which leaves clones sharing their assets.
        RemapStruct(value, map);
    } else {
        (void)value;
        (void)map;
    }
}

}  // namespace quillon::platform
