#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/object/Behaviour.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/content/ContentFields.h"
#include "platform/content/ContentMethods.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// The content side of component types: the authored fields of each type (kept with its
// ComponentType) and the methods that authored listeners may call. One description serves
// loading a scene, building a template and copying an object: a copy gets the original's
// reflected fields (its copy constructor, or field by field for types that have none), its
// references inside the copied tree point at the copies, and its authored listeners are wired
// again to the copies of their targets.
class ComponentFields {
public:
    static constexpr const char* EXTENSION = "content.fields";

    // Registers T with the object model and the content loader (idempotent): its fields and
    // methods come from its Reflect (see Reflection.h), else from its QUILLON_FIELDS list.
    template <class T>
    static ComponentType& Register();

    // The fields of a registered type; null for a type the content loader was not told about.
    static const ContentFieldTable* Find(const ComponentType& type);

    // Binds T's methods for authored listeners:
    //   ComponentFields::Methods<Door>().Method("Open", &Door::Open).Method("SetLevel", &Door::SetLevel);
    template <class T>
    class MethodBuilder {
    public:
        MethodBuilder& Method(std::string_view name, void (T::*m)()) {
            ContentMethod method;
            method.Void = [m](Object& o) { (Self(o).*m)(); };
            ContentMethods::Add(T::StaticTypeName(), name, method);
            return *this;
        }
        MethodBuilder& Method(std::string_view name, void (T::*m)(int)) {
            ContentMethod method;
            method.Int = [m](Object& o, int v) { (Self(o).*m)(v); };
            ContentMethods::Add(T::StaticTypeName(), name, method);
            return *this;
        }
        MethodBuilder& Method(std::string_view name, void (T::*m)(float)) {
            ContentMethod method;
            method.Float = [m](Object& o, float v) { (Self(o).*m)(v); };
            ContentMethods::Add(T::StaticTypeName(), name, method);
            return *this;
        }
        MethodBuilder& Method(std::string_view name, void (T::*m)(bool)) {
            ContentMethod method;
            method.Bool = [m](Object& o, bool v) { (Self(o).*m)(v); };
            ContentMethods::Add(T::StaticTypeName(), name, method);
            return *this;
        }
        MethodBuilder& Method(std::string_view name, void (T::*m)(const std::string&)) {
            ContentMethod method;
            method.String = [m](Object& o, const std::string& v) { (Self(o).*m)(v); };
            ContentMethods::Add(T::StaticTypeName(), name, method);
            return *this;
        }
        MethodBuilder& Method(std::string_view name, void (T::*m)(std::string)) {
            ContentMethod method;
            method.String = [m](Object& o, const std::string& v) { (Self(o).*m)(v); };
            ContentMethods::Add(T::StaticTypeName(), name, method);
            return *this;
        }

    private:
        static T& Self(Object& o) { return static_cast<T&>(static_cast<Component&>(o)); }
    };

    template <class T>
    static MethodBuilder<T> Methods() {
        Register<T>();
        return MethodBuilder<T>();
    }

private:
    template <class T>
    static std::unique_ptr<Component> CloneComponent(const Component& original);
    static void AfterClone(Component& copy, const CloneMap& map);
};

template <class T>
std::unique_ptr<Component> ComponentFields::CloneComponent(const Component& original) {
    std::unique_ptr<Component> copy;
    if constexpr (std::is_copy_constructible_v<T>) {
        copy = std::make_unique<T>(static_cast<const T&>(original));
    } else {
        copy = std::make_unique<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            static_cast<Behaviour&>(*copy).SetEnabled(static_cast<const Behaviour&>(original).Enabled());
        }
        if (const ContentFieldTable* table = Find(original.GetType())) {
            table->Copy(static_cast<const void*>(&original), static_cast<void*>(copy.get()));
        }
    }
    ContentBindings::CopyTo(original, *copy);
    return copy;
}

template <class T>
ComponentType& ComponentFields::Register() {
    ComponentType& type = ComponentRegistry::Register<T>();
    static const bool done = [&type] {
        if constexpr (content_detail::Reflected<T>) {
            type.Extensions[EXTENSION] = std::make_shared<const ContentFieldTable>(content_detail::ReflectedTable<T>(type.Name));
        } else {
            type.Extensions[EXTENSION] = std::make_shared<const ContentFieldTable>(MakeFieldTable<T, Component>(type.Name));
        }
        if constexpr (!std::is_abstract_v<T> &&
                      (std::is_copy_constructible_v<T> || std::is_default_constructible_v<T>)) {
            type.Clone = &CloneComponent<T>;
        }
        type.AfterClone = &ComponentFields::AfterClone;
        return true;
    }();
    (void)done;
    return type;
}

}  // namespace quillon::platform
