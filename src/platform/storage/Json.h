#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/time/DateTime.h"
#include "platform/text/FieldPath.h"
#include "platform/time/TimeSpan.h"

namespace quillon::platform {

// JSON values keep their members in insertion order.
using JsonValue = nlohmann::ordered_json;
// A map that keeps insertion order (for records whose maps are written in the order they were filled).
template <class K, class V>
using OrderedMap = nlohmann::ordered_map<K, V>;

// Lenient: members missing from the text keep their values, members the type lacks are ignored.
// Strict: as lenient, but a member the type lacks is an error.
enum class JsonReadMode { Lenient, Strict };
// Compact: no white space. Indented: two spaces per level and a space after each colon.
enum class JsonFormat { Compact, Indented };

struct JsonError {
    std::string Path;  // where the reader was, e.g. "OccuipersStatus[0].Item5"; empty at the top
    std::string Message;
    std::string ToString() const;
};

// The state of one read: the mode, the path being read and the first error.
class JsonReader {
public:
    explicit JsonReader(JsonReadMode mode) : mode_(mode) {}
    JsonReadMode Mode() const { return mode_; }
    bool Strict() const { return mode_ == JsonReadMode::Strict; }

    // Records the error at the current path (the first one wins) and returns false.
    bool Fail(std::string message);
    void PushMember(std::string_view name) { path_.PushMember(name); }
    void PushIndex(std::size_t index) { path_.PushIndex(index); }
    void Pop() { path_.Pop(); }
    const std::optional<JsonError>& Error() const { return error_; }

private:
    JsonReadMode mode_;
    FieldPath path_;
    std::optional<JsonError> error_;
};

// How a type is written and read. Specialise for a type of your own, with
//   static void Write(const T& value, JsonValue& out);
//   static bool Read(const JsonValue& in, T& value, JsonReader& reader);
template <class T>
struct JsonCodec;

// How a map key is turned into a member name and back. Specialise for other key types with
//   static std::string ToText(const K& key);  static bool FromText(std::string_view text, K& key);
template <class K>
struct JsonKey;

template <class T>
void JsonWrite(const T& value, JsonValue& out) {
    JsonCodec<T>::Write(value, out);
}

template <class T>
bool JsonRead(const JsonValue& in, T& value, JsonReader& reader) {
    return JsonCodec<T>::Read(in, value, reader);
}

namespace json_detail {
std::string TypeName(const JsonValue& value);
void WriteFloat(float value, JsonValue& out);
void WriteDouble(double value, JsonValue& out);
bool ReadDouble(const JsonValue& in, double& value, JsonReader& reader);
// Whether a double rounds to a float inside the float range (infinities and NaN pass as themselves).
bool FitsFloat(double value);
bool ReadInteger(const JsonValue& in, std::int64_t min, std::uint64_t max, JsonValue& number, JsonReader& reader);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The member with this name, else one that matches ignoring case, else end.
JsonValue::const_iterator FindMember(const JsonValue& object, std::string_view name);
std::string StructError(std::string_view typeName, const JsonValue& found);
std::string UnknownMemberError(std::string_view member, std::string_view typeName);
bool NumberKeyFromText(std::string_view text, std::int64_t min, std::uint64_t max, std::int64_t& asSigned,
                       std::uint64_t& asUnsigned, bool isSigned);
}  // namespace json_detail

// ---- Field lists -------------------------------------------------------------------------------

template <class C, class M>
struct JsonFieldInfo {
    std::string_view Name;
    M C::*Member;
};

template <class C, class M>
constexpr JsonFieldInfo<C, M> JsonField(std::string_view name, M C::*member) {
    return {name, member};
}

template <class... Fields>
struct JsonTypeInfo {
    std::string_view TypeName;
    std::tuple<Fields...> Fields_;
};

template <class... Fields>
constexpr JsonTypeInfo<Fields...> JsonType(std::string_view typeName, Fields... fields) {
    return {typeName, std::tuple<Fields...>(fields...)};
}

namespace json_detail {
struct NoFieldsTag;
void QuillonJsonFields(const NoFieldsTag*);
}  // namespace json_detail

// A struct that lists its fields with QUILLON_JSON_FIELDS (or a QuillonJsonFields function found
// next to it) is written as an object of those fields in list order.
template <class T>
concept JsonDescribed = requires(const T* p) {
    { QuillonJsonFields(p) };
};

// ---- Codecs ------------------------------------------------------------------------------------

template <>
struct JsonCodec<bool> {
    static void Write(bool value, JsonValue& out) { out = value; }
    static bool Read(const JsonValue& in, bool& value, JsonReader& reader) {
        if (!in.is_boolean()) return reader.Fail("Expected a boolean but found " + json_detail::TypeName(in) + ".");
        value = in.get<bool>();
        return true;
    }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct JsonCodec<T> {
    static void Write(T value, JsonValue& out) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<std::int64_t>(value);
        } else {
            out = static_cast<std::uint64_t>(value);
        }
    }
    static bool Read(const JsonValue& in, T& value, JsonReader& reader) {
        JsonValue number;
        if (!json_detail::ReadInteger(in, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                      static_cast<std::uint64_t>(std::numeric_limits<T>::max()), number, reader)) {
            return false;
        }
        value = number.is_number_unsigned() ? static_cast<T>(number.get<std::uint64_t>())
                                            : static_cast<T>(number.get<std::int64_t>());
        return true;
    }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static void Write(T value, JsonValue& out) {
        if constexpr (std::same_as<T, float>) {
            json_detail::WriteFloat(value, out);
        } else {
            json_detail::WriteDouble(static_cast<double>(value), out);
        }
    }
    static bool Read(const JsonValue& in, T& value, JsonReader& reader) {
        double number = 0;
        if (!json_detail::ReadDouble(in, number, reader)) return false;
        if constexpr (std::same_as<T, float>) {
            if (!json_detail::FitsFloat(number)) return reader.Fail("The value " + in.dump() + " is out of range.");
        }
        value = static_cast<T>(number);
        return true;
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(T value, JsonValue& out) { JsonCodec<Underlying>::Write(static_cast<Underlying>(value), out); }
    static bool Read(const JsonValue& in, T& value, JsonReader& reader) {
        Underlying number{};
        if (!JsonCodec<Underlying>::Read(in, number, reader)) return false;
        value = static_cast<T>(number);
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(const std::string& value, JsonValue& out) { out = value; }
    // A null reads as the empty text.
    static bool Read(const JsonValue& in, std::string& value, JsonReader& reader) {
        if (in.is_null()) {
            value.clear();
            return true;
        }
        if (!in.is_string()) return reader.Fail("Expected a string but found " + json_detail::TypeName(in) + ".");
        value = in.get<std::string>();
        return true;
    }
};

template <>
struct JsonCodec<TimeSpan> {
    static void Write(TimeSpan value, JsonValue& out) { out = value.ToString(); }
    static bool Read(const JsonValue& in, TimeSpan& value, JsonReader& reader);
};

template <>
struct JsonCodec<DateTime> {
    static void Write(DateTime value, JsonValue& out) { out = value.ToIsoString(); }
    static bool Read(const JsonValue& in, DateTime& value, JsonReader& reader);
};

template <>
struct JsonCodec<JsonValue> {
    static void Write(const JsonValue& value, JsonValue& out) { out = value; }
    static bool Read(const JsonValue& in, JsonValue& value, JsonReader&) {
        value = in;
        return true;
    }
};

// Empty is null.
template <class T>
struct JsonCodec<std::optional<T>> {
    static void Write(const std::optional<T>& value, JsonValue& out) {
        if (value) {
            JsonWrite(*value, out);
        } else {
            out = nullptr;
        }
    }
    static bool Read(const JsonValue& in, std::optional<T>& value, JsonReader& reader) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        T item{};
        if (!JsonRead(in, item, reader)) return false;
        value = std::move(item);
        return true;
    }
};

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static void Write(const std::shared_ptr<T>& value, JsonValue& out) {
        if (value) {
            JsonWrite(*value, out);
        } else {
            out = nullptr;
        }
    }
    static bool Read(const JsonValue& in, std::shared_ptr<T>& value, JsonReader& reader) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        auto item = std::make_shared<T>();
        if (!JsonRead(in, *item, reader)) return false;
        value = std::move(item);
        return true;
    }
};

template <class T>
struct JsonCodec<std::unique_ptr<T>> {
    static void Write(const std::unique_ptr<T>& value, JsonValue& out) {
        if (value) {
            JsonWrite(*value, out);
        } else {
            out = nullptr;
        }
    }
    static bool Read(const JsonValue& in, std::unique_ptr<T>& value, JsonReader& reader) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        auto item = std::make_unique<T>();
        if (!JsonRead(in, *item, reader)) return false;
        value = std::move(item);
        return true;
    }
};

// Tuples and pairs are objects with the members "Item1" to "ItemN".
namespace json_detail {
inline std::string ItemName(std::size_t index) { return "Item" + std::to_string(index + 1); }

template <class Tuple, std::size_t... I>
void WriteItems(const Tuple& value, JsonValue& out, std::index_sequence<I...>) {
    out = JsonValue::object();
    (JsonWrite(std::get<I>(value), out[ItemName(I)]), ...);
}

template <class Tuple, std::size_t... I>
bool ReadItems(const JsonValue& in, Tuple& value, JsonReader& reader, std::index_sequence<I...>) {
    if (in.is_null()) {
        value = Tuple{};
        return true;
    }
    if (!in.is_object()) return reader.Fail(StructError("Tuple", in));
    if (reader.Strict()) {
        for (auto it = in.begin(); it != in.end(); ++it) {
            bool known = false;
            for (std::size_t i = 0; i < sizeof...(I); ++i) known = known || EqualsIgnoreCase(it.key(), ItemName(i));
            if (!known) {
                reader.PushMember(it.key());
                return reader.Fail(UnknownMemberError(it.key(), "Tuple"));
            }
        }
    }
    auto readOne = [&](std::size_t index, auto& item) {
        const std::string name = ItemName(index);
        const auto found = FindMember(in, name);
        if (found == in.end()) return true;
        reader.PushMember(name);
        const bool ok = JsonRead(*found, item, reader);
        reader.Pop();
        return ok;
    };
    return (readOne(I, std::get<I>(value)) && ...);
}
}  // namespace json_detail

template <class... Ts>
struct JsonCodec<std::tuple<Ts...>> {
    static void Write(const std::tuple<Ts...>& value, JsonValue& out) {
        json_detail::WriteItems(value, out, std::index_sequence_for<Ts...>{});
    }
    static bool Read(const JsonValue& in, std::tuple<Ts...>& value, JsonReader& reader) {
        return json_detail::ReadItems(in, value, reader, std::index_sequence_for<Ts...>{});
    }
};

template <class A, class B>
struct JsonCodec<std::pair<A, B>> {
    static void Write(const std::pair<A, B>& value, JsonValue& out) {
        json_detail::WriteItems(value, out, std::index_sequence<0, 1>{});
    }
    static bool Read(const JsonValue& in, std::pair<A, B>& value, JsonReader& reader) {
        return json_detail::ReadItems(in, value, reader, std::index_sequence<0, 1>{});
    }
};

// ---- Maps and lists ----------------------------------------------------------------------------

template <>
struct JsonKey<std::string> {
    static std::string ToText(const std::string& key) { return key; }
    static bool FromText(std::string_view text, std::string& key) {
        key.assign(text);
        return true;
    }
};

template <class K>
    requires(std::integral<K> && !std::same_as<K, bool>)
struct JsonKey<K> {
    static std::string ToText(K key) { return std::to_string(key); }
    static bool FromText(std::string_view text, K& key) {
        std::int64_t asSigned = 0;
        std::uint64_t asUnsigned = 0;
        if (!json_detail::NumberKeyFromText(text, static_cast<std::int64_t>(std::numeric_limits<K>::min()),
                                            static_cast<std::uint64_t>(std::numeric_limits<K>::max()), asSigned,
                                            asUnsigned, std::is_signed_v<K>)) {
            return false;
        }
        key = std::is_signed_v<K> ? static_cast<K>(asSigned) : static_cast<K>(asUnsigned);
        return true;
    }
};

// Enum keys are their numbers, like enum values.
template <class K>
    requires std::is_enum_v<K>
struct JsonKey<K> {
    using Underlying = std::underlying_type_t<K>;
    static std::string ToText(K key) { return JsonKey<Underlying>::ToText(static_cast<Underlying>(key)); }
    static bool FromText(std::string_view text, K& key) {
        Underlying number{};
        if (!JsonKey<Underlying>::FromText(text, number)) return false;
        key = static_cast<K>(number);
        return true;
    }
};

template <class T>
concept JsonMapLike = requires(T& map, const typename T::key_type& key) {
    typename T::key_type;
    typename T::mapped_type;
    map.begin();
    map.end();
    map.clear();
    map[key];
};

template <class T>
concept JsonSequence = !JsonMapLike<T> && !std::same_as<T, std::string> && !std::same_as<T, JsonValue> &&
                       requires(T& list, typename T::value_type item) {
                           typename T::value_type;
                           list.begin();
                           list.end();
                           list.clear();
                           list.push_back(std::move(item));
                       };

// Maps are objects whose member names are the keys, in the map's own iteration order.
template <JsonMapLike T>
struct JsonCodec<T> {
    using Key = typename T::key_type;
    using Value = typename T::mapped_type;
    static void Write(const T& map, JsonValue& out) {
        out = JsonValue::object();
        for (const auto& [key, value] : map) JsonWrite(value, out[JsonKey<Key>::ToText(key)]);
    }
    // The map is replaced by what the text holds; a null reads as empty.
    static bool Read(const JsonValue& in, T& map, JsonReader& reader) {
        map.clear();
        if (in.is_null()) return true;
        if (!in.is_object()) return reader.Fail("Expected an object for a map but found " + json_detail::TypeName(in) + ".");
        for (auto it = in.begin(); it != in.end(); ++it) {
            reader.PushMember(it.key());
            Key key{};
            if (!JsonKey<Key>::FromText(it.key(), key)) {
                return reader.Fail("Could not convert the member name '" + it.key() + "' to a map key.");
            }
            Value value{};
            if (!JsonRead(it.value(), value, reader)) return false;
            map[key] = std::move(value);
            reader.Pop();
        }
        return true;
    }
};

// Lists are arrays; a list is replaced by what the text holds; a null reads as empty.
template <JsonSequence T>
struct JsonCodec<T> {
    using Item = typename T::value_type;
    static void Write(const T& list, JsonValue& out) {
        out = JsonValue::array();
        for (const auto& item : list) {
            JsonValue element;
            JsonWrite(static_cast<const Item&>(item), element);
            out.push_back(std::move(element));
        }
    }
    static bool Read(const JsonValue& in, T& list, JsonReader& reader) {
        list.clear();
        if (in.is_null()) return true;
        if (!in.is_array()) return reader.Fail("Expected an array but found " + json_detail::TypeName(in) + ".");
        std::size_t index = 0;
        for (const JsonValue& element : in) {
            reader.PushIndex(index++);
            Item item{};
            if (!JsonRead(element, item, reader)) return false;
            list.push_back(std::move(item));
            reader.Pop();
        }
        return true;
    }
};

// ---- Described structs -------------------------------------------------------------------------

template <JsonDescribed T>
struct JsonCodec<T> {
    static void Write(const T& value, JsonValue& out) {
        const auto info = QuillonJsonFields(static_cast<const T*>(nullptr));
        out = JsonValue::object();
        std::apply([&](const auto&... field) { (JsonWrite(value.*(field.Member), out[std::string(field.Name)]), ...); },
                   info.Fields_);
    }

    // A null reads as a new value.
    static bool Read(const JsonValue& in, T& value, JsonReader& reader) {
        const auto info = QuillonJsonFields(static_cast<const T*>(nullptr));
        if (in.is_null()) {
            value = T{};
            return true;
        }
        if (!in.is_object()) return reader.Fail(json_detail::StructError(info.TypeName, in));
        if (reader.Strict()) {
            for (auto it = in.begin(); it != in.end(); ++it) {
                const bool known = std::apply(
                    [&](const auto&... field) { return (json_detail::EqualsIgnoreCase(it.key(), field.Name) || ...); },
                    info.Fields_);
                if (!known) {
                    reader.PushMember(it.key());
                    return reader.Fail(json_detail::UnknownMemberError(it.key(), info.TypeName));
                }
            }
        }
        auto readField = [&](const auto& field) {
            const auto found = json_detail::FindMember(in, field.Name);
            if (found == in.end()) return true;
            reader.PushMember(field.Name);
            const bool ok = JsonRead(*found, value.*(field.Member), reader);
            reader.Pop();
            return ok;
        };
        return std::apply([&](const auto&... field) { return (readField(field) && ...); }, info.Fields_);
    }
};

// ---- Entry points ------------------------------------------------------------------------------

class Json {
public:
    template <class T>
    static JsonValue ToValue(const T& value) {
        JsonValue out;
        JsonWrite(value, out);
        return out;
    }

    template <class T>
    static std::string Serialize(const T& value, JsonFormat format = JsonFormat::Compact) {
        return Dump(ToValue(value), format);
    }

    // Reads into value (which keeps what the text does not mention). On false, value may be partly
    // filled and error (when given) says what and where.
    template <class T>
    static bool FromValue(const JsonValue& json, T& value, JsonReadMode mode = JsonReadMode::Lenient,
                          JsonError* error = nullptr) {
        JsonReader reader(mode);
        if (JsonRead(json, value, reader)) return true;
        if (error && reader.Error()) *error = *reader.Error();
        return false;
    }

    template <class T>
    static bool Deserialize(std::string_view text, T& value, JsonReadMode mode = JsonReadMode::Lenient,
                            JsonError* error = nullptr) {
        std::optional<JsonValue> json = Parse(text, error);
        return json && FromValue(*json, value, mode, error);
    }

    // Deepest nesting of arrays and objects a text may have; deeper text does not parse.
    static constexpr std::size_t MAX_DEPTH = 256;

    // Invalid UTF-8 in strings is written as U+FFFD rather than failing.
    static std::string Dump(const JsonValue& json, JsonFormat format = JsonFormat::Compact);
    // The one value of the text. Nothing but white space may follow it. Never throws: text
    // nested deeper than MAX_DEPTH (refused before any value is built), a NUL byte, a number
    // beyond the range of a double and any syntax error give nullopt and the reason in error.
    static std::optional<JsonValue> Parse(std::string_view text, JsonError* error = nullptr);
};

}  // namespace quillon::platform

// Lists a struct's fields for JSON inside its body (private fields allowed), in member order:
//   struct Record { int Level = 1; std::string Name; QUILLON_JSON_FIELDS(Record, Level, Name) };
// Fields of a base class may be listed too. For other member names, write the function by hand:
//   friend auto QuillonJsonFields(const Record*) { return JsonType("Record", JsonField("level", &Record::level_)); }
#define QUILLON_JSON_FIELDS(Type, ...)                                                                      \
    friend auto QuillonJsonFields(const Type*) {                                                            \
        return ::quillon::platform::JsonType(#Type QUILLON_JSON_FOR_EACH_(QUILLON_JSON_FIELD_, Type, __VA_ARGS__)); \
    }

// The same from outside the struct, at namespace scope next to it (public fields only).
#define QUILLON_JSON_TYPE(Type, ...)                                                                        \
    [[maybe_unused]] inline auto QuillonJsonFields(const Type*) {                                           \
        return ::quillon::platform::JsonType(#Type QUILLON_JSON_FOR_EACH_(QUILLON_JSON_FIELD_, Type, __VA_ARGS__)); \
    }

#define QUILLON_JSON_FIELD_(Type, field) ::quillon::platform::JsonField(#field, &Type::field)
#define QUILLON_JSON_PARENS_ ()
#define QUILLON_JSON_EXPAND_(...) QUILLON_JSON_EXPAND3_(QUILLON_JSON_EXPAND3_(QUILLON_JSON_EXPAND3_(QUILLON_JSON_EXPAND3_(__VA_ARGS__))))
#define QUILLON_JSON_EXPAND3_(...) QUILLON_JSON_EXPAND2_(QUILLON_JSON_EXPAND2_(QUILLON_JSON_EXPAND2_(QUILLON_JSON_EXPAND2_(__VA_ARGS__))))
#define QUILLON_JSON_EXPAND2_(...) QUILLON_JSON_EXPAND1_(QUILLON_JSON_EXPAND1_(QUILLON_JSON_EXPAND1_(QUILLON_JSON_EXPAND1_(__VA_ARGS__))))
#define QUILLON_JSON_EXPAND1_(...) __VA_ARGS__
#define QUILLON_JSON_FOR_EACH_(macro, Type, ...) \
    __VA_OPT__(QUILLON_JSON_EXPAND_(QUILLON_JSON_FOR_EACH_HELPER_(macro, Type, __VA_ARGS__)))
#define QUILLON_JSON_FOR_EACH_HELPER_(macro, Type, first, ...) \
    , macro(Type, first) __VA_OPT__(QUILLON_JSON_FOR_EACH_AGAIN_ QUILLON_JSON_PARENS_(macro, Type, __VA_ARGS__))
#define QUILLON_JSON_FOR_EACH_AGAIN_() QUILLON_JSON_FOR_EACH_HELPER_
