/*
 * Supplies the untemplated half of the JSON layer: parsing and dumping text, and the number, key
 * and member-name rules that the codec templates call. Text is first scanned for NUL bytes and
 * deep nesting, then parsed into a value, which the codecs read through a JsonReader. A codec
 * reports a problem through that reader and returns false, so the first error travels up
 * unchanged, while Parse fills a JsonError with no path.
 */
#include "platform/storage/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quillon::platform {

std::string JsonError::ToString() const {
    if (Path.empty()) return Message;
    return Message + " Path '" + Path + "'.";
}

bool JsonReader::Fail(std::string message) {
    // The path becomes text now because callers pop their part of it as they return.
    if (!error_) error_ = JsonError{path_.Text(), std::move(message)};
    return false;
}

namespace json_detail {

std::string TypeName(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::object: return "an object";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::boolean: return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

namespace {
// JSON has no literal for these values, so they become texts that ReadDouble recognises; for a
// finite value out is left alone.
bool WriteNonFinite(double value, JsonValue& out) {
    if (std::isnan(value)) {
        out = "NaN";
    } else if (std::isinf(value)) {
        out = value > 0 ? "Infinity" : "-Infinity";
    } else {
        return false;
    }
    return true;
}
}  // namespace

void WriteFloat(float value, JsonValue& out) {
    if (WriteNonFinite(value, out)) return;
    // The shortest text that reads back as this float, stored as the double of that text, so that
    // 0.1f is written 0.1 rather than 0.10000000149011612.
    char buffer[32];
    // to_chars adds no terminator but strtod needs one, and a float's nine digits at most, sign,
    // point and exponent leave room for it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    out = std::strtod(buffer, nullptr);
}

void WriteDouble(double value, JsonValue& out) {
    if (WriteNonFinite(value, out)) return;
    out = value;
}

// Only the three exact spellings written above count as numbers in text form; "1.5" or "nan" in
// quotes fails.
bool ReadDouble(const JsonValue& in, double& value, JsonReader& reader) {
    if (in.is_number()) {
        value = in.get<double>();
        return true;
    }
    if (in.is_string()) {
        const std::string& text = in.get_ref<const std::string&>();
        if (text == "NaN") {
            value = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (text == "Infinity") {
            value = std::numeric_limits<double>::infinity();
            return true;
        }
        if (text == "-Infinity") {
            value = -std::numeric_limits<double>::infinity();
            return true;
        }
    }
    return reader.Fail("Expected a number but found " + TypeName(in) + ".");
}

bool FitsFloat(double value) {
    // Below this a double rounds to a finite float (the largest float plus half its last step).
    static const double LIMIT = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // At the limit itself the tie rounds up to infinity, hence the strict comparison: 3.4028235e38
    // passes and 3.5e38 does not.
    return !std::isfinite(value) || std::fabs(value) < LIMIT;
}

bool ReadInteger(const JsonValue& in, std::int64_t min, std::uint64_t max, JsonValue& number, JsonReader& reader) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values.
    // min needs no check here, as callers pass a type's lowest value, which is zero or less.
    if (in.is_number_unsigned()) {
        if (in.get<std::uint64_t>() > max) return reader.Fail("The value " + in.dump() + " is out of range.");
    } else if (in.is_number_integer()) {
        const std::int64_t value = in.get<std::int64_t>();
        // Without the value > 0 test, -1 would convert to 18446744073709551615 and exceed any
        // smaller max.
        if (value < min || (value > 0 && static_cast<std::uint64_t>(value) > max)) {
            return reader.Fail("The value " + in.dump() + " is out of range.");
        }
    } else if (in.is_number_float()) {
        // Whole numbers written as 1.0 or 1e3 end up here too, since the parser stores them as
        // floats.
        return reader.Fail("The value " + in.dump() + " is not an integer.");
    } else {
        return reader.Fail("Expected an integer but found " + TypeName(in) + ".");
    }
    number = in;
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The exact match goes first so that an object holding both level and Level gives each name its
// own member; otherwise the first match in insertion order wins.
JsonValue::const_iterator FindMember(const JsonValue& object, std::string_view name) {
    const auto exact = object.find(std::string(name));
    if (exact != object.end()) return exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) return it;
    }
    return object.end();
}

std::string StructError(std::string_view typeName, const JsonValue& found) {
    return "Expected an object for type '" + std::string(typeName) + "' but found " + TypeName(found) + ".";
}

std::string UnknownMemberError(std::string_view member, std::string_view typeName) {
    return "Could not find member '" + std::string(member) + "' on object of type '" + std::string(typeName) + "'.";
}

// The whole text must be a number in range: 12x, +5 and an empty text fail, while 007 reads as 7.
// Only the output chosen by isSigned has meaning, and only when this returns true.
bool NumberKeyFromText(std::string_view text, std::int64_t min, std::uint64_t max, std::int64_t& asSigned,
                       std::uint64_t& asUnsigned, bool isSigned) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first == last) return false;
    if (isSigned) {
        const auto result = std::from_chars(first, last, asSigned);
        return result.ec == std::errc() && result.ptr == last && asSigned >= min &&
               (asSigned <= 0 || static_cast<std::uint64_t>(asSigned) <= max);
    }
    const auto result = std::from_chars(first, last, asUnsigned);
    return result.ec == std::errc() && result.ptr == last && asUnsigned <= max;
}

}  // namespace json_detail

// A null is refused here and for DateTime below, unlike for strings, and value changes only after
// a successful parse.
bool JsonCodec<TimeSpan>::Read(const JsonValue& in, TimeSpan& value, JsonReader& reader) {
    if (!in.is_string()) return reader.Fail("Expected a time span text but found " + json_detail::TypeName(in) + ".");
    const auto parsed = TimeSpan::Parse(in.get_ref<const std::string&>());
    if (!parsed) return reader.Fail("Could not convert '" + in.get<std::string>() + "' to a time span.");
    value = *parsed;
    return true;
}

bool JsonCodec<DateTime>::Read(const JsonValue& in, DateTime& value, JsonReader& reader) {
    if (!in.is_string()) return reader.Fail("Expected a date-time text but found " + json_detail::TypeName(in) + ".");
    const auto parsed = DateTime::ParseIso(in.get_ref<const std::string&>());
    if (!parsed) return reader.Fail("Could not convert '" + in.get<std::string>() + "' to a date-time.");
    value = *parsed;
    return true;
}

std::string Json::Dump(const JsonValue& json, JsonFormat format) {
    // An indent of -1 gives one line without spaces, and false leaves non-ASCII characters as
    // UTF-8 instead of escapes.
    return json.dump(format == JsonFormat::Indented ? 2 : -1, ' ', false, JsonValue::error_handler_t::replace);
}

namespace {

// Looks at the text before the parser does: the parser takes a NUL byte for the end of the
// text (so anything after it would be ignored), and nesting is limited so that neither the
// parser nor anything walking the value runs out of stack. Returns the problem, or empty.
std::string ScanText(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return "The text holds a NUL byte at offset " + std::to_string(i) + ".";
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > Json::MAX_DEPTH) {
                return "The text nests arrays and objects deeper than " + std::to_string(Json::MAX_DEPTH) +
                       " levels (at offset " + std::to_string(i) + ").";
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A surplus closer is left for the parser to report; counting it would wrap depth
            // below zero.
            --depth;
        }
    }
    return {};
}

}  // namespace

std::optional<JsonValue> Json::Parse(std::string_view text, JsonError* error) {
    std::string problem = ScanText(text);
    if (problem.empty()) {
        try {
            return JsonValue::parse(text.begin(), text.end());
        } catch (const JsonValue::exception& e) {
            // A syntax error, or a number beyond the range of a double.
            problem = e.what();
        }
    }
    // The path is empty because no member has been read yet; on success error is left untouched.
    if (error) *error = JsonError{"", std::move(problem)};
    return std::nullopt;
}

}  // namespace quillon::platform
