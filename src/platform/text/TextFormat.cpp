/*
 * Turns values into text and fills format strings such as "{0,5:G9}". FormatArgs copies literal
 * text, has ParseItem read each brace item, and asks the chosen FormatArg to write itself before
 * padding the result. Real numbers pass through FormatReal, which deals with NaN and infinities
 * and picks the digit count, while integers without a format skip the number formatter. Mistakes
 * in a format string are logged and the faulty part is copied to the output as written.
 */
#include "platform/text/TextFormat.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/text/TextFormatNumber.h"

namespace quillon::platform {
namespace {

namespace detail = text_format_detail;

constexpr int FLOAT_DIGITS = 7;
constexpr int DOUBLE_DIGITS = 15;
// Nine and seventeen significant digits are enough for a float and a double to be read back as
// exactly the same value, so asking for more adds nothing.
constexpr int FLOAT_MAX_DIGITS = 9;
constexpr int DOUBLE_MAX_DIGITS = 17;

// Significant digits a real number is taken with for a format: the default ones, or more (up to
// `maximum`) when "G9" or "E10" asks for more.
int DigitsFor(std::string_view format, int standard, int maximum) {
    if (format.size() < 2) return standard;
    const char letter = format[0];
    const bool general = letter == 'G' || letter == 'g';
    const bool scientific = letter == 'E' || letter == 'e';
    if (!general && !scientific) return standard;
    // Anything but digits after the letter means this is not a letter with a precision, so the
    // default count applies.
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9') return standard;
    }
    const int precision = detail::StandardPrecision(format);
    // "E" shows one digit before the point and `precision` after it.
    const long long digits = scientific ? precision + 1LL : precision;
    // For a float, "E10" wants 11 digits and is held to 9, while "G3" still takes the default 7
    // and leaves the shortening to FormatNumber. The sum above is done in long long so that a huge
    // precision cannot overflow.
    if (digits <= standard) return standard;
    return digits > maximum ? maximum : static_cast<int>(digits);
}

// NaN and the infinities have no digits to lay out, so they return fixed words whatever the format
// says.
template <typename Real>
std::string FormatReal(Real value, std::string_view format, int standard, int maximum) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return detail::FormatNumber(detail::FromReal(value, DigitsFor(format, standard, maximum)), format, standard);
}

template <typename Int>
std::string PlainInteger(Int value) {
    // The longest 64-bit value takes 20 characters including the sign, so the conversion cannot
    // run out of room. to_chars writes no terminating zero, hence the end pointer.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads a non-negative decimal at `pos`; false when there is none.
bool ReadNumber(std::string_view text, size_t& pos, int& value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Stops adding digits once the value reaches a million but still consumes them, so the
        // result stays below ten million and cannot overflow: "12345678" reads as 1234567.
        if (value < 1'000'000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

void SkipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// ItemFormat is a view into the parsed format string, which has to outlive the item. A positive
// Alignment pads on the left, a negative one on the right, and zero not at all.
struct FormatItem {
    int Index = 0;
    int Alignment = 0;
    std::string_view ItemFormat;
    size_t End = 0;  // one past the closing brace
};

// Parses "{index[,alignment][:format]}" starting at the opening brace.
bool ParseItem(std::string_view text, size_t open, FormatItem& item) {
    // For "{0,-5:F2}" this gives index 0, alignment -5, format "F2" and End 9. On failure the item
    // may be partly filled, so the caller must not use it.
    size_t pos = open + 1;
    SkipSpaces(text, pos);
    if (!ReadNumber(text, pos, item.Index)) return false;
    SkipSpaces(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        SkipSpaces(text, pos);
        bool left = false;
        if (pos < text.size() && text[pos] == '-') {
            left = true;
            ++pos;
        }
        if (!ReadNumber(text, pos, item.Alignment)) return false;
        if (left) item.Alignment = -item.Alignment;
        SkipSpaces(text, pos);
    }
    if (pos < text.size() && text[pos] == ':') {
        const size_t start = ++pos;
        while (pos < text.size() && text[pos] != '}' && text[pos] != '{') ++pos;
        // The scan also stops at an opening brace, and the check below then rejects the item, so a
        // format cannot contain braces.
        item.ItemFormat = text.substr(start, pos - start);
    }
    if (pos >= text.size() || text[pos] != '}') return false;
    item.End = pos + 1;
    return true;
}

}  // namespace

// The visitor picks the overload for the type held in value_. Booleans and strings ignore the
// format.
std::string FormatArg::ToString(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        std::string operator()(int64_t v) const {
            if (format.empty()) return PlainInteger(v);
            return detail::FormatNumber(detail::FromInteger(v), format, 0);
        }
        std::string operator()(uint64_t v) const {
            if (format.empty()) return PlainInteger(v);
            return detail::FormatNumber(detail::FromUnsigned(v), format, 0);
        }
        std::string operator()(float v) const { return FormatReal(v, format, FLOAT_DIGITS, FLOAT_MAX_DIGITS); }
        std::string operator()(double v) const { return FormatReal(v, format, DOUBLE_DIGITS, DOUBLE_MAX_DIGITS); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(TimeSpanTicks v) const { return FormatTimeSpan(v.Ticks, format); }
    };
    return std::visit(Visitor{format}, value_);
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t pos = 0;
    while (pos < format.size()) {
        const char ch = format[pos];
        if (ch == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out += '}';
                pos += 2;
                continue;
            }
            // A lone closing brace is kept in the output, so the text around it survives.
            Log::Error("Format string has an unmatched '}': \"" + std::string(format) + "\"");
            out += '}';
            ++pos;
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        FormatItem item;
        if (!ParseItem(format, pos, item)) {
            Log::Error("Format string has a malformed item: \"" + std::string(format) + "\"");
            // Resumes after the next closing brace, or at the end when there is none: "{x} a"
            // copies "{x}" and goes on with " a".
            const size_t close = format.find('}', pos + 1);
            const size_t end = close == std::string_view::npos ? format.size() : close + 1;
            out.append(format.substr(pos, end - pos));
            pos = end;
            continue;
        }
        // ReadNumber accepts no sign, so the index cannot be negative and the upper bound is the
        // only one to test.
        if (item.Index >= static_cast<int>(args.size())) {
            Log::Error("Format string refers to argument " + std::to_string(item.Index) + " of " +
                       std::to_string(args.size()) + ": \"" + std::string(format) + "\"");
            out.append(format.substr(pos, item.End - pos));
            pos = item.End;
            continue;
        }
        std::string text = args[static_cast<size_t>(item.Index)].ToString(item.ItemFormat);
        // The width is a minimum: with "42", alignment 5 puts three spaces before it and -5 puts
        // them after it. Longer text is never cut.
        const size_t width = static_cast<size_t>(item.Alignment < 0 ? -item.Alignment : item.Alignment);
        if (text.size() < width && item.Alignment > 0) out.append(width - text.size(), ' ');
        out += text;
        if (text.size() < width && item.Alignment < 0) out.append(width - text.size(), ' ');
        pos = item.End;
    }
    return out;
}

std::string ToString(int value) { return PlainInteger(value); }
std::string ToString(long value) { return PlainInteger(value); }
std::string ToString(long long value) { return PlainInteger(value); }
std::string ToString(unsigned value) { return PlainInteger(value); }
std::string ToString(unsigned long value) { return PlainInteger(value); }
std::string ToString(unsigned long long value) { return PlainInteger(value); }
// The empty format makes DigitsFor return the default, so a float is taken with 7 digits and a
// double with 15.
std::string ToString(float value) { return FormatReal(value, {}, FLOAT_DIGITS, FLOAT_MAX_DIGITS); }
std::string ToString(double value) { return FormatReal(value, {}, DOUBLE_DIGITS, DOUBLE_MAX_DIGITS); }
std::string ToString(bool value) { return value ? "True" : "False"; }

std::string ToString(const FormatArg& value, std::string_view format) { return value.ToString(format); }

}  // namespace quillon::platform
