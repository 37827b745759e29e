#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/content/ContentMethods.h"
#include "platform/content/ContentValue.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace quillon::platform {

// The authored surface of one component or data asset type, declared in one place next to the
// type:
//
//   // Door.h
//   class Door : public Behaviour {
//       QUILLON_COMPONENT(Door)
//   public:
//       static void Reflect(Reflection<Door>& r);
//       ...
//   };
//   // Door.cpp
//   void Door::Reflect(Reflection<Door>& r) {
//       r.Field("Speed", &Door::Speed)                          // a member read in place
//        .Property("Open", &Door::IsOpen, &Door::SetOpen)       // a value behind a setter
//        .Field("OnOpened", &Door::OnOpened)                    // an authored event
//        .Method("Toggle", &Door::Toggle);                      // callable by authored listeners
//   }
//
// Fields are read in the order listed, whatever their order in the file. A type without a
// Reflect of its own takes its base class's; a Reflect may start with `r.Base<Parent>()` to
// list its parent's surface first. Members may be private when Reflect is a member.
template <class T>
class Reflection {
public:
    // Instances are reached through the Asset base for data assets, the Component base otherwise.
    using Root = std::conditional_t<std::is_base_of_v<Asset, T>, Asset, Component>;

    Reflection(ContentFieldTable& table, std::string ownerType) : table_(table), owner_(std::move(ownerType)) {}

    // Lists B's surface (B is T or one of its bases) into this table.
    template <class B>
    Reflection& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() names a base class of the reflected type");
        Reflection<B> base(table_, owner_);
        B::Reflect(base);
        return *this;
    }

    // A member of T or of one of its bases, read in place (values, references, events, lists).
    template <class C, class M>
    Reflection& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        ContentField f;
        f.Name = std::string(name);
        f.IsEvent = content_detail::IsEvent<M>::value;
        f.Read = [member](void* self, const JsonValue& in, ContentReader& reader) {
            return ContentRead(in, Self(self).*member, reader);
        };
        f.Remap = [member](void* self, const CloneMap& map) { ContentRemap(Self(self).*member, map); };
        f.Copy = [member](const void* from, void* to) {
            if constexpr (std::is_copy_assignable_v<M>) Self(to).*member = Self(from).*member;
        };
        table_.Fields.push_back(std::move(f));
        return *this;
    }

    // A value read through a getter and handed to a setter (which may clamp or react to it).
    template <class Get, class Set>
    Reflection& Property(std::string_view name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        static_assert(!content_detail::IsRef<V>::value && !content_detail::IsEvent<V>::value,
                      "references and events are fields read in place, or RefProperty");
        ContentField f;
        f.Name = std::string(name);
        f.Read = [get, set](void* self, const JsonValue& in, ContentReader& reader) {
            T& obj = Self(self);
            V value = std::invoke(get, static_cast<const T&>(obj));
            if (!ContentRead(in, value, reader)) return false;
            std::invoke(set, obj, std::move(value));
            return true;
        };
        f.Remap = [](void*, const CloneMap&) {};
        f.Copy = [get, set](const void* from, void* to) { std::invoke(set, Self(to), std::invoke(get, Self(from))); };
        table_.Fields.push_back(std::move(f));
        return *this;
    }

    // A reference to a component of type U inside the same template or scene, handed to a
    // setter once every object of the tree exists. Copies keep such references through the
    // type's own copy and OnCloned.
    template <class U, class Set>
    Reflection& RefProperty(std::string_view name, Set set) {
        static_assert(std::is_base_of_v<Component, T>, "object references belong to components");
        ContentField f;
        f.Name = std::string(name);
        f.Read = [set](void* self, const JsonValue& in, ContentReader& reader) {
            if (in.is_null()) return true;
            if (!reader.AllowsObjectReferences()) {
                return reader.Fail("object references are only allowed in templates and scenes");
            }
            PendingReference pending;
            pending.Where = reader.CurrentPath();
            if (!content_detail::ReadObjectPath(in, pending.Path, pending.ComponentType, reader)) return false;
            T* obj = &Self(self);
            pending.Assign = [obj, set](GameObject& target, std::string_view componentType) {
                return content_detail::FindComponent(target, componentType, [obj, set](Component& c) {
                    auto* typed = dynamic_cast<U*>(&c);
                    if (!typed) return false;
                    std::invoke(set, *obj, typed);
                    return true;
                });
            };
            reader.AddPending(std::move(pending));
            return true;
        };
        f.Remap = [](void*, const CloneMap&) {};
        f.Copy = [](const void*, void*) {};
        table_.Fields.push_back(std::move(f));
        return *this;
    }

    // A public method authored listeners may call: no argument, or one int, float, bool or text.
    template <class C, class... A>
    Reflection& Method(std::string_view name, void (C::*m)(A...)) {
        static_assert(std::is_base_of_v<Component, T>, "bindable methods belong to components");
        static_assert(sizeof...(A) <= 1, "a bindable method takes at most one argument");
        ContentMethod method;
        if constexpr (sizeof...(A) == 0) {
            method.Void = [m](Object& o) { (Self(o).*m)(); };
        } else {
            using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            if constexpr (std::is_same_v<Arg, int>) {
                method.Int = [m](Object& o, int v) { (Self(o).*m)(v); };
            } else if constexpr (std::is_same_v<Arg, float>) {
                method.Float = [m](Object& o, float v) { (Self(o).*m)(v); };
            } else if constexpr (std::is_same_v<Arg, bool>) {
                method.Bool = [m](Object& o, bool v) { (Self(o).*m)(v); };
            } else if constexpr (std::is_same_v<Arg, std::string>) {
                method.String = [m](Object& o, const std::string& v) { (Self(o).*m)(v); };
            } else {
                static_assert(sizeof(Arg) == 0, "bindable arguments are int, float, bool or std::string");
            }
        }
        ContentMethods::Add(owner_, name, method);
        return *this;
    }

    const std::string& OwnerType() const { return owner_; }

private:
    static T& Self(void* self) { return static_cast<T&>(*static_cast<Root*>(self)); }
    static const T& Self(const void* self) { return static_cast<const T&>(*static_cast<const Root*>(self)); }
    static T& Self(Object& o) { return static_cast<T&>(static_cast<Component&>(o)); }

    ContentFieldTable& table_;
    std::string owner_;
};

namespace content_detail {

template <class B>
B* ReflectOwner(void (*)(Reflection<B>&));

// T declares (or inherits) a static `Reflect(Reflection<X>&)`.
template <class T>
concept Reflected = requires { ReflectOwner(&T::Reflect); };

// The field table of T from its Reflect (its own, or the nearest base's).
template <class T>
ContentFieldTable ReflectedTable(std::string typeName) {
    using Owner = std::remove_pointer_t<decltype(ReflectOwner(&T::Reflect))>;
    static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
    ContentFieldTable table;
    table.TypeName = typeName;
    table.TypeSize = sizeof(T);
    Reflection<T> r(table, std::move(typeName));
    r.template Base<Owner>();
    return table;
}

}  // namespace content_detail

}  // namespace quillon::platform
