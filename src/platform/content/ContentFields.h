#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/content/ContentValue.h"

namespace quillon::platform {

// One authored field of a data asset or component type: how to read it from JSON, how its
// references follow a clone, and how to copy it from one instance to another.
struct ContentField {
    std::string Name;
    bool IsEvent = false;
    // `self` points at the Base (Asset or Component) of the instance.
    std::function<bool(void* self, const JsonValue& in, ContentReader& reader)> Read;
    std::function<void(void* self, const CloneMap& map)> Remap;
    std::function<void(const void* from, void* to)> Copy;
};

// The fields of one type, in the order the type lists them.
struct ContentFieldTable {
    std::string TypeName;
    std::size_t TypeSize = 0;
    std::vector<ContentField> Fields;

    const ContentField* Find(std::string_view name) const;
    // Reads every member of `object` but those in `skip` as a field; a member that names no
    // field is an error (content is read strictly).
    bool ReadObject(void* self, const JsonValue& object, ContentReader& reader,
                    std::initializer_list<std::string_view> skip) const;
    void Remap(void* self, const CloneMap& map) const;
    void Copy(const void* from, void* to) const;
};

namespace content_detail {
template <class T>
concept HasContentFields = ContentDescribed<T> || JsonDescribed<T>;
}  // namespace content_detail

// The field table of T, whose instances are reached through a Base pointer.
template <class T, class Base>
ContentFieldTable MakeFieldTable(std::string typeName) {
    ContentFieldTable table;
    table.TypeName = std::move(typeName);
    table.TypeSize = sizeof(T);
    if constexpr (content_detail::HasContentFields<T>) {
        const auto info = content_detail::FieldsOf<T>();
        std::apply(
            [&](const auto&... field) {
                auto add = [&](const auto& f) {
                    using Member = std::remove_cvref_t<decltype(std::declval<T&>().*(f.Member))>;
                    auto member = f.Member;
                    ContentField entry;
                    entry.Name = std::string(f.Name);
                    entry.IsEvent = content_detail::IsEvent<Member>::value;
                    entry.Read = [member](void* self, const JsonValue& in, ContentReader& reader) {
                        T& obj = static_cast<T&>(*static_cast<Base*>(self));
                        return ContentRead(in, obj.*member, reader);
                    };
                    entry.Remap = [member](void* self, const CloneMap& map) {
                        T& obj = static_cast<T&>(*static_cast<Base*>(self));
                        ContentRemap(obj.*member, map);
                    };
                    entry.Copy = [member](const void* from, void* to) {
                        if constexpr (std::is_copy_assignable_v<Member>) {
                            const T& src = static_cast<const T&>(*static_cast<const Base*>(from));
                            T& dst = static_cast<T&>(*static_cast<Base*>(to));
                            dst.*member = src.*member;
                        } else {
                            (void)from;
                            (void)to;
                        }
                    };
                    table.Fields.push_back(std::move(entry));
                };
                (add(field), ...);
            },
            info.Fields_);
    }
    return table;
}

}  // namespace quillon::platform

// Lists the authored fields of an asset, component or plain struct inside its body (private
// fields allowed); the JSON member names are the field names. A type without its own list
// uses its base class's; a list may name fields of a base class.
//   class MaxHp : public Asset { QUILLON_ASSET(MaxHp) ... float Value = 1; QUILLON_FIELDS(MaxHp, Value) };
#define QUILLON_FIELDS(Type, ...)                                                                            \
    friend auto QuillonContentFields(const Type*) {                                                          \
        return ::quillon::platform::JsonType(#Type QUILLON_JSON_FOR_EACH_(QUILLON_JSON_FIELD_, Type, __VA_ARGS__)); \
    }

// The same at namespace scope, for a struct with public fields.
#define QUILLON_FIELDS_OF(Type, ...)                                                                         \
    [[maybe_unused]] inline auto QuillonContentFields(const Type*) {                                         \
        return ::quillon::platform::JsonType(#Type QUILLON_JSON_FOR_EACH_(QUILLON_JSON_FIELD_, Type, __VA_ARGS__)); \
    }

// Lets content name an enum's values (numbers are read too). At namespace scope next to the enum:
//   QUILLON_ENUM_NAMES(SlotStatus, Locked, AvailableEmpty, Occupied)
#define QUILLON_ENUM_NAMES(Enum, ...)                                                                      \
    [[maybe_unused]] inline const std::vector<std::pair<std::string_view, Enum>>& QuillonEnumNames(const Enum*) { \
        static const std::vector<std::pair<std::string_view, Enum>> names = {                              \
            {std::string_view{}, Enum{}} QUILLON_JSON_FOR_EACH_(QUILLON_ENUM_NAME_, Enum, __VA_ARGS__)};    \
        return names;                                                                                      \
    }
// The definition, in one source file, of names declared with QUILLON_ENUM_NAMES_DECLARE
// (EnumNames.h): for enums that fields of several types use.
#define QUILLON_ENUM_NAMES_DEFINE(Enum, ...)                                                               \
    const std::vector<std::pair<std::string_view, Enum>>& QuillonEnumNames(const Enum*) {                   \
        static const std::vector<std::pair<std::string_view, Enum>> names = {                              \
            {std::string_view{}, Enum{}} QUILLON_JSON_FOR_EACH_(QUILLON_ENUM_NAME_, Enum, __VA_ARGS__)};    \
        return names;                                                                                      \
    }
#define QUILLON_ENUM_NAME_(Enum, value) std::pair<std::string_view, Enum>(#value, Enum::value)
