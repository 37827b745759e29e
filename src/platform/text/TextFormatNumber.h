#pragma once

// Internals of the numeric formats (TextFormat.h is the public face).

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::platform::text_format_detail {

// A number as decimal digits: value = 0.Digits x 10^Scale. Digits has no leading or trailing
// zeros; an empty Digits is zero.
struct DecimalNumber {
    bool Negative = false;
    bool Floating = false;
    std::string Digits;
    int Scale = 0;
    // The significant digits the value was taken with (7 for floats, 15 for doubles, 0: exact).
    int Precision = 0;
};

DecimalNumber FromInteger(int64_t value);
DecimalNumber FromUnsigned(uint64_t value);
// significantDigits between 1 and 17; the digits are correctly rounded from the binary value.
DecimalNumber FromReal(double value, int significantDigits);
DecimalNumber FromReal(float value, int significantDigits);

// Keeps the first `position` digits, rounding half away from zero on the next one.
void RoundAt(DecimalNumber& number, int position);

// The number in a standard ("F2") or custom ("#,##0.0") format. Special values are not handled here.
std::string FormatNumber(DecimalNumber number, std::string_view format, int defaultGeneralPrecision);

// The general format with at most `precision` significant digits ("1E-05", "1.234568E+07").
std::string FormatGeneral(const DecimalNumber& number, int precision, char exponentLetter = 'E');

// The largest precision a standard format takes ("D999999999").
constexpr int MAX_PRECISION = 999'999'999;
// The precision of a standard format: its digits after the letter, leading zeros allowed ("D005"
// is 5); -1 without digits; MAX_PRECISION + 1 when larger than MAX_PRECISION.
int StandardPrecision(std::string_view format);

}  // namespace quillon::platform::text_format_detail
