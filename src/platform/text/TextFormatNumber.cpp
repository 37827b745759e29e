/*
 * Turns numbers into text by way of DecimalNumber, a string of significant digits with a power of
 * ten, so that rounding, scaling and grouping work on decimal digits. The From functions build
 * that form, and FormatNumber then chooses between a standard format and a custom pattern of
 * placeholders. Where digits must be cut, RoundAt runs before anything is written, because a value
 * that rounds to zero loses its minus sign and may move to another section of a custom format.
 */
#include "platform/text/TextFormatNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

namespace quillon::platform::text_format_detail {
namespace {

constexpr char DECIMAL_POINT = '.';
constexpr char GROUP_SEPARATOR = ',';
constexpr char NEGATIVE_SIGN = '-';
constexpr int GROUP_SIZE = 3;

// A string of zeros ends up empty, which is the form of zero that IsZero looks for.
void TrimTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Expects plain integer text without a sign. Scale is taken before the trailing zeros go, so they
// still count: "1200" becomes Digits "12" with Scale 4.
DecimalNumber FromMagnitudeText(std::string_view text, bool negative) {
    DecimalNumber number;
    number.Negative = negative;
    size_t start = text.find_first_not_of('0');
    if (start == std::string_view::npos) return number;
    number.Digits.assign(text.substr(start));
    number.Scale = static_cast<int>(number.Digits.size());
    TrimTrailingZeros(number.Digits);
    return number;
}

// Parses the "d.ddddde+XX" text of std::to_chars in scientific form.
template <typename Real>
DecimalNumber FromRealImpl(Real value, int significantDigits) {
    // The value must be finite, since the parse relies on an 'e' in the text. 1234.5f with 7
    // digits is written "1.234500e+03" and ends as Digits "12345" with Scale 4.
    DecimalNumber number;
    number.Floating = true;
    number.Negative = std::signbit(value);
    number.Precision = significantDigits;
    if (value == 0) return number;
    char buffer[64];
    // to_chars counts the digits after the point, one fewer than the significant digits.
    const int precision = std::clamp(significantDigits, 1, 17) - 1;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                precision);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa) {
        if (c != '.') number.Digits.push_back(c);
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // The mantissa has one digit before the point, while DecimalNumber has none, hence the extra
    // power of ten.
    number.Scale = exponent + 1;
    TrimTrailingZeros(number.Digits);
    return number;
}

bool IsZero(const DecimalNumber& number) { return number.Digits.empty(); }

// Digit at a position counted from the first significant digit (value = 0.d0 d1 d2 ... x 10^Scale),
// zero outside the stored digits.
char DigitAt(const DecimalNumber& number, int index) {
    // Callers index outside the digits on purpose: for 0.05 (Digits "5", Scale -1) index -1 is the
    // zero after the point, and past the end lie the trimmed trailing zeros.
    if (index < 0 || index >= static_cast<int>(number.Digits.size())) return '0';
    return number.Digits[static_cast<size_t>(index)];
}

// Call it after rounding, so that -0.2 cut to no decimals gets no minus.
void AppendSign(std::string& out, const DecimalNumber& number) {
    if (number.Negative && !IsZero(number)) out += NEGATIVE_SIGN;
}

// Integer and fraction digits of an already rounded number.
void AppendFixed(std::string& out, const DecimalNumber& number, int decimals, bool grouping) {
    if (number.Scale <= 0 || IsZero(number)) {
        out += '0';
    } else {
        for (int i = 0; i < number.Scale; ++i) {
            out += DigitAt(number, i);
            // Integer digits still to come: after the 1 of 1200 there are 3, which gives "1,200".
            const int remaining = number.Scale - 1 - i;
            if (grouping && remaining > 0 && remaining % GROUP_SIZE == 0) out += GROUP_SEPARATOR;
        }
    }
    if (decimals > 0) {
        out += DECIMAL_POINT;
        const int scale = IsZero(number) ? 0 : number.Scale;
        for (int i = 0; i < decimals; ++i) out += DigitAt(number, scale + i);
    }
}

void AppendExponent(std::string& out, int exponent, int minDigits) {
    out += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(std::abs(exponent));
    // The minimum only pads: with two digits, 5 gives "+05" and 120 stays "+120".
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

void AppendScientific(std::string& out, const DecimalNumber& number, int decimals, bool fixedDecimals,
                      int exponentDigits, char exponentLetter) {
    out += IsZero(number) ? '0' : number.Digits[0];
    // Without fixedDecimals only the stored digits are shown. With it DigitAt fills up with zeros:
    // 1500 with two decimals starts "1.50".
    const int shown = fixedDecimals ? decimals : static_cast<int>(number.Digits.size()) - 1;
    if (shown > 0) {
        out += DECIMAL_POINT;
        for (int i = 1; i <= shown; ++i) out += DigitAt(number, i);
    }
    out += exponentLetter;
    AppendExponent(out, IsZero(number) ? 0 : number.Scale - 1, exponentDigits);
}

// ---- custom formats -------------------------------------------------------------------------

// Start of section `section` (0 positive, 1 negative, 2 zero); 0 when the format has no such section.
size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    // Counts the semicolons outside quotes and escapes. An empty section counts as absent, so with
    // "0;;none" a negative number uses the first section.
    size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// Has to skip quotes and escapes exactly as FindSection does, or the two would disagree on where a
// section stops.
size_t SectionEnd(std::string_view format, size_t start) {
    size_t src = start;
    while (src < format.size()) {
        const char ch = format[src];
        if (ch == ';') return src;
        ++src;
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        }
    }
    return src;
}

// What one section asks for, gathered before any digit is written. Positions count placeholders,
// not characters: "#0.0#" gives DigitCount 4, DecimalPos 2, FirstZero 1 and LastZero 3.
struct SectionLayout {
    int DigitCount = 0;     // number of 0 and # placeholders
    int DecimalPos = -1;    // placeholders before the decimal point
    int FirstZero = -1;     // index of the first '0' placeholder
    int LastZero = 0;       // placeholders up to and including the last '0'
    bool Grouping = false;  // thousands separators between integer digits
    int ScaleAdjust = 0;    // powers of ten added by '%' and removed by trailing ','
};

SectionLayout ReadLayout(std::string_view section) {
    SectionLayout layout;
    int thousandPos = -1;
    int thousandCount = 0;
    for (size_t src = 0; src < section.size();) {
        const char ch = section[src++];
        switch (ch) {
            case '#':
                ++layout.DigitCount;
                break;
            case '0':
                if (layout.FirstZero < 0) layout.FirstZero = layout.DigitCount;
                ++layout.DigitCount;
                layout.LastZero = layout.DigitCount;
                break;
            case '.':
                if (layout.DecimalPos < 0) layout.DecimalPos = layout.DigitCount;
                break;
            case ',':
                // A comma before the first placeholder or after the point has no effect.
                if (layout.DigitCount > 0 && layout.DecimalPos < 0) {
                    if (thousandPos >= 0) {
                        // Adjacent commas are counted together. A comma at a later placeholder
                        // shows that the earlier one stood between digits, so "#,##0," both groups
                        // and divides by 1000.
                        if (thousandPos == layout.DigitCount) {
                            ++thousandCount;
                            break;
                        }
                        layout.Grouping = true;
                    }
                    thousandPos = layout.DigitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                // Only the shift is recorded here; FormatCustom prints the sign itself as an
                // ordinary character.
                layout.ScaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < section.size() && section[src++] != ch) {
                }
                break;
            case '\\':
                if (src < section.size()) ++src;
                break;
            default:
                break;
        }
    }
    if (layout.DecimalPos < 0) layout.DecimalPos = layout.DigitCount;
    if (thousandPos >= 0) {
        // The last commas touch the decimal point, so each takes away three powers of ten: "0,,"
        // shows 1234567 as "1".
        if (thousandPos == layout.DecimalPos) {
            layout.ScaleAdjust -= thousandCount * 3;
        } else {
            layout.Grouping = true;
        }
    }
    return layout;
}

// Works in two stages: the loop settles the section and the rounded digits, then the pattern is
// walked once and the placeholders take their digits in turn.
std::string FormatCustom(DecimalNumber number, std::string_view format) {
    size_t sectionStart = FindSection(format, IsZero(number) ? 2 : number.Negative ? 1 : 0);
    SectionLayout layout;
    // Rounding can turn the number into zero, which belongs to the zero section: -0.2 with
    // "0;(0);zero" starts in "(0)" and ends as "zero". The second round sees a zero and leaves, so
    // the scale is adjusted just once.
    for (;;) {
        layout = ReadLayout(format.substr(sectionStart, SectionEnd(format, sectionStart) - sectionStart));
        if (!IsZero(number)) {
            number.Scale += layout.ScaleAdjust;
            // Keeps the integer digits plus one digit for each placeholder after the point.
            RoundAt(number, number.Scale + layout.DigitCount - layout.DecimalPos);
            if (IsZero(number)) {
                const size_t zeroSection = FindSection(format, 2);
                if (zeroSection != sectionStart) {
                    sectionStart = zeroSection;
                    continue;
                }
            }
        } else {
            number.Scale = 0;
        }
        break;
    }
    const size_t sectionEnd = SectionEnd(format, sectionStart);

    // Placeholders that must print a digit: integer ones from the first '0', fraction ones to the last '0'.
    const int mandatoryInteger =
        layout.FirstZero >= 0 && layout.FirstZero < layout.DecimalPos ? layout.DecimalPos - layout.FirstZero : 0;
    // Zero or negative, in the same count as digitPos: "0.0#" gives -1, so the first decimal must
    // print and the second may be left out.
    const int mandatoryFraction = layout.LastZero > layout.DecimalPos ? layout.DecimalPos - layout.LastZero : 0;
    // Counts down to 1 at the units digit; 0 is the first decimal.
    int digitPos = std::max(number.Scale, layout.DecimalPos);
    // Positive: integer digits without a placeholder of their own. Negative: placeholders ahead of
    // the first significant digit; 5 with "000" gives -2, hence "005".
    int adjust = number.Scale - layout.DecimalPos;
    size_t next = 0;
    const std::string& digits = number.Digits;

    std::string out;
    // A separate negative section brings its own marks: "0;(0)" shows -5 as "(5)".
    if (sectionStart == 0) AppendSign(out, number);
    auto separatorAfter = [&](int pos) {
        if (layout.Grouping && pos > 1 && (pos - 1) % GROUP_SIZE == 0) out += GROUP_SEPARATOR;
    };
    bool decimalWritten = false;
    for (size_t src = sectionStart; src < sectionEnd;) {
        const char ch = format[src++];
        // With "#,0", 1234567 writes "1,234,5" here and the two placeholders take the 6 and 7. The
        // point counts too, for patterns such as ".00", where 12.5 gives "12.50".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: they all go at the first placeholder.
            while (adjust > 0) {
                out += next < digits.size() ? digits[next++] : '0';
                separatorAfter(digitPos);
                --digitPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                if (adjust < 0) {
                    ++adjust;
                    // This also fills the gap between the point and the first digit: 0.05 with
                    // "#.##" gives ".05".
                    c = digitPos <= mandatoryInteger ? '0' : 0;
                } else {
                    // Integer positions lie above mandatoryFraction, so the trimmed zeros of 1200
                    // come back even with "####".
                    c = next < digits.size() ? digits[next++] : digitPos > mandatoryFraction ? '0' : 0;
                }
                if (c != 0) {
                    out += c;
                    separatorAfter(digitPos);
                }
                --digitPos;
                break;
            }
            case '.':
                if (digitPos != 0 || decimalWritten) break;
                // 5 with "0.##" needs no decimal and has no digit left, so it prints "5" without a
                // point.
                if (mandatoryFraction < 0 || (layout.DecimalPos < layout.DigitCount && next < digits.size())) {
                    out += DECIMAL_POINT;
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < sectionEnd && format[src] != ch) out += format[src++];
                if (src < sectionEnd) ++src;
                break;
            case '\\':
                if (src < sectionEnd) out += format[src++];
                break;
            default:
                out += ch;
                break;
        }
    }
    return out;
}

// A letter followed only by digits is standard even when FormatNumber has no case for it; "0.00"
// and "F2x" are custom.
bool IsStandardFormat(std::string_view format) {
    if (format.empty()) return false;
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
    return std::all_of(format.begin() + 1, format.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int StandardPrecision(std::string_view format) {
    if (format.size() < 2) return -1;
    long long precision = 0;
    for (char c : format.substr(1)) {
        precision = precision * 10 + (c - '0');
        // Leaving at the first excess keeps a long run of digits from overflowing.
        if (precision > MAX_PRECISION) return MAX_PRECISION + 1;
    }
    return static_cast<int>(precision);
}

DecimalNumber FromInteger(int64_t value) {
    const bool negative = value < 0;
    // Unsigned negation gives the right magnitude even for INT64_MIN, which has no positive
    // int64_t.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    DecimalNumber number = FromUnsigned(magnitude);
    number.Negative = negative;
    return number;
}

DecimalNumber FromUnsigned(uint64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return FromMagnitudeText(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)), false);
}

DecimalNumber FromReal(double value, int significantDigits) { return FromRealImpl(value, significantDigits); }

DecimalNumber FromReal(float value, int significantDigits) { return FromRealImpl(value, significantDigits); }

// A position at or past the end changes nothing. A negative one gives zero, since the value is
// then below a tenth of the last unit kept.
void RoundAt(DecimalNumber& number, int position) {
    std::string& digits = number.Digits;
    const int length = static_cast<int>(digits.size());
    int kept = std::clamp(position, 0, length);
    if (position >= 0 && kept == position && kept < length && digits[static_cast<size_t>(kept)] >= '5') {
        while (kept > 0 && digits[static_cast<size_t>(kept) - 1] == '9') --kept;
        if (kept > 0) {
            ++digits[static_cast<size_t>(kept) - 1];
        } else {
            // No digit is left to raise: 9996 cut to three digits becomes Digits "1" with Scale 5,
            // and 0.5 cut at position 0 becomes 1.
            ++number.Scale;
            digits[0] = '1';
            kept = 1;
        }
    } else {
        while (kept > 0 && digits[static_cast<size_t>(kept) - 1] == '0') --kept;
    }
    digits.resize(static_cast<size_t>(kept));
    // FormatCustom goes on to use Scale after a cut to zero, so the old power must not remain.
    if (kept == 0) number.Scale = 0;
}

// A precision of 0 means no limit: nothing is rounded and no exponent is written.
std::string FormatGeneral(const DecimalNumber& source, int precision, char exponentLetter) {
    DecimalNumber number = source;
    if (precision > 0 && static_cast<int>(number.Digits.size()) > precision) RoundAt(number, precision);
    std::string out;
    AppendSign(out, number);
    if (IsZero(number)) return out + '0';
    // Taken after rounding: 999.9 with "G3" has become 1000, so it prints "1E+03".
    const int exponent = number.Scale - 1;
    const bool scientific = precision > 0 && !(exponent > -5 && exponent < precision);
    if (scientific) {
        AppendScientific(out, number, 0, false, 2, exponentLetter);
        return out;
    }
    // 0.05 has one stored digit and Scale -1, so it needs 1 - (-1) = 2 decimals.
    const int decimals = std::max(0, static_cast<int>(number.Digits.size()) - number.Scale);
    AppendFixed(out, number, decimals, false);
    return out;
}

std::string FormatNumber(DecimalNumber number, std::string_view format, int defaultGeneralPrecision) {
    if (format.empty()) return FormatGeneral(number, defaultGeneralPrecision);
    if (!IsStandardFormat(format)) return FormatCustom(std::move(number), format);

    const char letter = static_cast<char>(format[0] & ~0x20);  // upper case
    const bool lowerCase = format[0] != letter;
    const int precision = StandardPrecision(format);
    if (precision > MAX_PRECISION) {
        Log::Error("Format specifier \"" + std::string(format) + "\" asks for more than " +
                   std::to_string(MAX_PRECISION) + " digits; using the general format.");
        return FormatGeneral(number, defaultGeneralPrecision);
    }
    std::string out;
    switch (letter) {
        case 'G':
            return FormatGeneral(number, precision > 0 ? precision : defaultGeneralPrecision, lowerCase ? 'e' : 'E');
        case 'F':
        case 'N': {
            const int decimals = precision >= 0 ? precision : 2;
            // Scale is the number of integer digits for values of one and above: 2.25 with "F1" is
            // cut at 1 + 1 digits and gives "2.3".
            if (!IsZero(number)) RoundAt(number, number.Scale + decimals);
            AppendSign(out, number);
            AppendFixed(out, number, decimals, letter == 'N');
            return out;
        }
        case 'P': {
            const int decimals = precision >= 0 ? precision : 2;
            if (!IsZero(number)) {
                // The shift comes before the rounding, so the decimals are those of the
                // percentage: 0.456 with "P0" gives "46%".
                number.Scale += 2;
                RoundAt(number, number.Scale + decimals);
            }
            AppendSign(out, number);
            AppendFixed(out, number, decimals, true);
            out += '%';
            return out;
        }
        case 'E': {
            const int decimals = precision >= 0 ? precision : 6;
            if (!IsZero(number)) RoundAt(number, decimals + 1);
            AppendSign(out, number);
            AppendScientific(out, number, decimals, true, 3, lowerCase ? 'e' : 'E');
            return out;
        }
        case 'D':
            if (!number.Floating) {
                AppendSign(out, number);
                // Built apart from the sign, because the precision counts digits only: -42 with
                // "D5" gives "-00042".
                std::string digits;
                AppendFixed(digits, number, 0, false);
                if (precision > static_cast<int>(digits.size())) {
                    out.append(static_cast<size_t>(precision) - digits.size(), '0');
                }
                return out + digits;
            }
            break;
        default:
            break;
    }
    // Reached by letters without a case and by "D" on a floating value.
    Log::Error("Format specifier \"" + std::string(format) + "\" is not supported for this value; using the general format.");
    return FormatGeneral(number, defaultGeneralPrecision);
}

}  // namespace quillon::platform::text_format_detail
