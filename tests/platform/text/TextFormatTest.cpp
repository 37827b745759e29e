/*
 * Runs ToString, Format and FormatTimeSpan over tables of value, format and expected text, then
 * compares the results as text. The loops add the value and format to the failure message, so a
 * broken row can be found without a debugger. Tests of bad formats hold a LogCapture while they
 * call, because the fallback text alone does not show that an error was logged. The last two tests
 * change the locale of the whole process and put the old one back, so that the tests after them
 * are not affected.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/text/TextFormat.h"

using namespace quillon::platform;

namespace {

// The value has to stay a float: as a double, 0.45f is 0.449999988 and would round to 0.4 under
// "0.#", while the table expects 0.5.
struct FloatCase {
    float value;
    const char* format;
    const char* expected;
};

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

struct IntCase {
    int64_t value;
    const char* format;
    const char* expected;
};

// Seven significant digits are taken before the format is applied, so 12345678.9f becomes
// 1.234568E+07 and prints as 12345680. A percent sign in the format multiplies by 100, turning
// 0.256 into 25.6 and then 26%. A negative value that rounds to zero loses its minus sign, as
// -0.04f and -0.2f show.
const std::vector<FloatCase> FLOAT_CUSTOM_CASES = {
    // "###": digits only when significant, half away from zero, nothing below 0.5
    {0.0f, "###", ""},
    {0.4f, "###", ""},
    {0.49f, "###", ""},
    {0.5f, "###", "1"},
    {1.5f, "###", "2"},
    {2.5f, "###", "3"},
    {-2.5f, "###", "-3"},
    {-0.4f, "###", ""},
    {99.5f, "###", "100"},
    {123.456f, "###", "123"},
    {1234.5f, "###", "1235"},
    {12345678.9f, "#", "12345680"},
    {46.5f, "#", "47"},
    {0.2f, "#", ""},
    // "0.#": one optional decimal, taken from the 7-digit decimal form (0.45f is 0.449999988 in binary)
    {0.45f, "0.#", "0.5"},
    {2.25f, "0.#", "2.3"},
    {3.0f, "0.#", "3"},
    {3.14f, "0.#", "3.1"},
    {0.04f, "0.#", "0"},
    {-0.04f, "0.#", "0"},
    {-1.25f, "0.#", "-1.3"},
    {0.96f, "0.#", "1"},
    {0.0f, "0.#", "0"},
    {0.05f, "0.##", "0.05"},
    {0.001f, "0.##", "0"},
    {1.0f, "0.00", "1.00"},
    {-0.2f, "0", "0"},
    {7.0f, "00", "07"},
    {0.256f, "0%", "26%"},
    {1234567.0f, "#,0", "1,234,567"},
    {-1234.4f, "#,##0.0", "-1,234.4"},
};

// 1.005 lies slightly below that decimal in binary, so the expected 1.01 needs rounding on the
// decimal text rather than on the raw double. Each trailing comma in "#,," divides by 1000:
// 1234567 becomes 1.234567 and prints as 1. Sections split by semicolons serve positive, negative
// and zero values, and -0.2 ends in the zero section because it rounds to zero there.
const std::vector<DoubleCase> DOUBLE_CUSTOM_CASES = {
    {0.125, "0.00", "0.13"},
    {1.005, "0.00", "1.01"},
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.5, "###", "1"},
    {0.4999, "###", ""},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {1234567.0, "#,,", "1"},
    {-5.0, "0;(0);zero", "(5)"},
    {5.0, "0;(0);zero", "5"},
    {0.0, "0;(0);zero", "zero"},
    {-0.2, "0;(0);zero", "zero"},
    {12.0, "0 'dps'", "12 dps"},
    {12.0, "0 \"dps\"", "12 dps"},
    {3.0, "\\#0", "#3"},
    {5.0, "+0", "+5"},
};

// The smallest int64_t is included because its magnitude, 9223372036854775808, does not fit in
// int64_t, so plain negation would overflow. Zero gives an empty text with "###" but keeps its
// digits wherever the format has a 0.
const std::vector<IntCase> INT_CUSTOM_CASES = {
    {5, "00", "05"},
    {123, "00", "123"},
    {-5, "00", "-05"},
    {0, "00", "00"},
    {0, "###", ""},
    {7, "###", "7"},
    {-7, "###", "-7"},
    {999, "#,0", "999"},
    {1000, "#,0", "1,000"},
    {1234567, "#,##0", "1,234,567"},
    {-1234567, "#,0", "-1,234,567"},
    {0, "#,0", "0"},
    {1000, "#,##0.00", "1,000.00"},
    {5, "0.#", "5"},
    {std::numeric_limits<int64_t>::min(), "#,0", "-9,223,372,036,854,775,808"},
};

// The number after the letter means different things: "E2" counts decimals while "G3" counts
// significant digits, so both write 1.23 for 1234.5678. Without a number, P and F show two
// decimals. The exponent has at least three digits for E and two for G.
const std::vector<DoubleCase> STANDARD_CASES = {
    {0.456, "P0", "46%"},
    {0.5, "P", "50.00%"},
    {-0.125, "P1", "-12.5%"},
    {1234.5678, "N2", "1,234.57"},
    {1234567.0, "N0", "1,234,567"},
    {1234.5, "F1", "1234.5"},
    {2.5, "F0", "3"},
    {0.0, "F2", "0.00"},
    {-0.001, "F2", "0.00"},
    {3.0, "F", "3.00"},
    {1234.5678, "E2", "1.23E+003"},
    {1234.5678, "e3", "1.235e+003"},
    {1234.5678, "G3", "1.23E+03"},
    {0.1, "G", "0.1"},
    // Lower-case "g" writes a lower-case exponent, like "e".
    {1234.5678, "g3", "1.23e+03"},
    {0.00001, "g", "1e-05"},
    // "E" takes as many significant digits as it shows (up to 17), so the decimals are the value's.
    {0.1, "E16", "1.0000000000000001E-001"},
    {0.1, "E20", "1.00000000000000010000E-001"},
    {0.1, "E3", "1.000E-001"},
    // A precision written with leading zeros is the same precision.
    {2.5, "F01", "2.5"},
    {0.5, "P001", "50.0%"},
    {1234.5678, "E0002", "1.23E+003"},
};

}  // namespace

TEST(TextFormatTest, CustomFloatFormats) {
    for (const auto& c : FLOAT_CUSTOM_CASES) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
}

TEST(TextFormatTest, CustomDoubleFormatsSectionsAndLiterals) {
    for (const auto& c : DOUBLE_CUSTOM_CASES) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
}

TEST(TextFormatTest, CustomIntegerFormats) {
    for (const auto& c : INT_CUSTOM_CASES) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
}

TEST(TextFormatTest, StandardFormats) {
    for (const auto& c : STANDARD_CASES) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
    // D works on integers only, so it is checked here and not in the table of doubles. Its number
    // is a minimum count of digits without the sign, which makes -5 four characters wide with
    // "D3".
    EXPECT_EQ(ToString(5, "D3"), "005");
    EXPECT_EQ(ToString(-5, "D3"), "-005");
    EXPECT_EQ(ToString(0.456f, "P0"), "46%");
    // The last format has ten precision digits, as many as the refused "D1000000000" in the next
    // test, yet it means 5. The limit therefore has to apply to the number's value, not to its
    // length.
    for (const char* format : {"D5", "D05", "D005", "D0000000005"}) EXPECT_EQ(ToString(5, format), "00005") << format;
    // Floats take up to 9 significant digits for "E".
    EXPECT_EQ(ToString(1234.5678f, "E8"), "1.23456775E+003");
    // Six decimals need seven significant digits, so 1.23456775 rounds to 1.234568.
    EXPECT_EQ(ToString(1234.5678f, "E6"), "1.234568E+003");
    // Ten decimals need eleven digits, but a float supplies nine: 1.00000001 is padded with two
    // zeros.
    EXPECT_EQ(ToString(0.1f, "E10"), "1.0000000100E-001");
}

// D is refused for a float and K is no known format letter. Both calls still return usable text,
// the same as with no format, and log one error each.
TEST(TextFormatTest, UnsupportedStandardFormatLogsAndFallsBackToGeneral) {
    LogCapture capture;
    EXPECT_EQ(ToString(1.5f, "D2"), "1.5");
    EXPECT_EQ(ToString(2.0f, "K"), "2");
    // The count has to be read before the next call, which logs another error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    // A precision beyond the largest one is refused with a line, not a giant text.
    EXPECT_EQ(ToString(7, "D1000000000"), "7");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "asks for more than 999999999 digits"));
}

TEST(TextFormatTest, GeneralFloatFormatHasSevenSignificantDigits) {
    // Rows sit on both sides of the switch to exponents: 9999999 is still written plainly and
    // 10000000 is not, while 0.0001 is plain and 0.00001 becomes 1E-05. Negative zero prints
    // without a sign.
    const std::vector<std::pair<float, const char*>> cases = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.5f, "1.5"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {123.456f, "123.456"},
        {100000.0f, "100000"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {16777216.0f, "1.677722E+07"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {0.00001234f, "1.234E-05"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {-std::numeric_limits<float>::min(), "-1.175494E-38"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ToString(value), expected) << value;
        // A bare placeholder has to give the same text as ToString without a format.
        EXPECT_EQ(Format("{0}", value), expected) << value;
    }
    // Special values ignore the format.
    EXPECT_EQ(ToString(std::numeric_limits<float>::infinity(), "###"), "Infinity");
    EXPECT_EQ(ToString(std::numeric_limits<double>::quiet_NaN(), "0.00"), "NaN");
}

// Doubles show up to 15 significant digits, which hides the binary error of 0.1 + 0.2. 1e15 would
// need 16 digits before the point and so switches to an exponent. The largest uint64_t is tested
// because it does not fit in a signed 64-bit integer.
TEST(TextFormatTest, GeneralDoubleAndIntegerFormats) {
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(0.1 + 0.2), "0.3");
    EXPECT_EQ(ToString(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(ToString(123456789012345.0), "123456789012345");
    EXPECT_EQ(ToString(1e15), "1E+15");
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-120), "-120");
    EXPECT_EQ(ToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(Format("{0}", 1234567890123LL), "1234567890123");
}

TEST(TextFormatTest, TimeSpanFormats) {
    const int64_t second = TimeSpanTicks::TICKS_PER_SECOND;
    struct Case {
        int64_t ticks;
        const char* format;
        const char* expected;
    };
    // Custom formats read single components and drop the sign, so -3661 seconds looks like 3661,
    // while "c" keeps the minus. "c" also writes days and fraction only when they are not zero.
    // "fff" keeps trailing zeros and "FFF" trims them: 1.5 seconds gives .500 or .5. An empty
    // format acts like "c". The smallest tick count is there because it cannot be negated in
    // int64_t.
    const std::vector<Case> cases = {
        {0, "hh\\:mm\\:ss", "00:00:00"},
        {3661 * second, "hh\\:mm\\:ss", "01:01:01"},
        {(86400 + 3661) * second, "hh\\:mm\\:ss", "01:01:01"},  // whole days are not shown
        {(86400 - 1) * second, "hh\\:mm\\:ss", "23:59:59"},
        {59 * second + second * 9 / 10, "hh\\:mm\\:ss", "00:00:59"},  // no rounding up
        {-3661 * second, "hh\\:mm\\:ss", "01:01:01"},
        {125 * second, "mm\\:ss", "02:05"},
        {3 * 86400 * second, "dd", "03"},
        {3 * 86400 * second, "d\\.hh", "3.00"},
        {3661 * second, "h' h 'm' min'", "1 h 1 min"},
        {second * 3 / 2, "hh\\:mm\\:ss\\.fff", "00:00:01.500"},
        {second * 3 / 2, "ss\\.FFF", "01.5"},
        {(86400 + 2 * 3600 + 3 * 60 + 4) * second + second / 2, "c", "1.02:03:04.5000000"},
        {3661 * second, "", "01:01:01"},
        {-3661 * second, "c", "-01:01:01"},
        {3661 * second, "g", "1:01:01"},
        {3661 * second, "G", "0:01:01:01.0000000"},
        {std::numeric_limits<int64_t>::min(), "dd\\.hh\\:mm\\:ss", "10675199.02:48:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeSpan(c.ticks, c.format), c.expected) << c.ticks << " with \"" << c.format << "\"";
    }
    EXPECT_EQ(ToString(TimeSpanTicks::FromSeconds(3661)), "01:01:01");
    EXPECT_EQ(ToString(TimeSpanTicks::FromSeconds(125), "mm\\:ss"), "02:05");
}

// Seconds beyond the tick range (or not a number) clamp instead of overflowing the conversion.
TEST(TextFormatTest, TimeSpanFromSecondsClampsOutOfRange) {
    // NaN compares false with both bounds, so range checks alone would not catch it; it has to
    // become zero.
    EXPECT_EQ(TimeSpanTicks::FromSeconds(std::numeric_limits<double>::quiet_NaN()).Ticks, 0);
    EXPECT_EQ(TimeSpanTicks::FromSeconds(1e300).Ticks, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpanTicks::FromSeconds(-1e300).Ticks, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(TimeSpanTicks::FromSeconds(std::numeric_limits<double>::infinity()).Ticks,
              std::numeric_limits<int64_t>::max());
    // An ordinary value shows the scale: 1.5 seconds times 10,000,000 ticks.
    EXPECT_EQ(TimeSpanTicks::FromSeconds(1.5).Ticks, 15'000'000);
}

TEST(TextFormatTest, CompositeFormats) {
    EXPECT_EQ(Format("{0}", 5), "5");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0:00}", 7), "07");
    EXPECT_EQ(Format("{0:00}", 7.6f), "08");
    EXPECT_EQ(Format("{0:###}", 0.3f), "");
    // The percent sign stands outside the braces and is plain text, so 45.5 is only rounded to 46
    // and not multiplied by 100.
    EXPECT_EQ(Format("{0:###}%", 45.5f), "46%");
    EXPECT_EQ(Format("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Format("+{0}", 5), "+5");
    EXPECT_EQ(Format("{0} dps", 12.5f), "12.5 dps");
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    // Doubled braces are read from the left: the first two give "{", then {0} gives 1, and the
    // last two give "}".
    EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(Format("{{0}}"), "{0}");
    EXPECT_EQ(Format("{0} has attacked you and stole {1} {2}!", "Bob", 120, std::string("Gold")),
              "Bob has attacked you and stole 120 Gold!");
    // The number after the comma is a minimum width; positive pads on the left and negative on the
    // right.
    EXPECT_EQ(Format("{0,5}|{0,-5}|", 42), "   42|42   |");
    // Only the first colon ends the index. The later ones belong to the time format.
    EXPECT_EQ(Format("{0:hh\\:mm\\:ss}", TimeSpanTicks::FromSeconds(3661)), "01:01:01");
    EXPECT_EQ(Format("{0:0.#}", 2.25), "2.3");
    EXPECT_EQ(Format("{0}", true), "True");
    EXPECT_EQ(Format("{0}", 'x'), "x");
    EXPECT_EQ(Format("{0}", 7u), "7");
    EXPECT_EQ(Format("{ 0 }", 7), "7");
}

// A malformed text comes back whole and unchanged, with one error for each call. The five cases
// are an index without an argument, a missing closing brace, a lone closing brace, an index that
// is no number, and an opening brace inside a format.
TEST(TextFormatTest, MalformedCompositeFormatsAreLoggedAndCopied) {
    LogCapture capture;
    EXPECT_EQ(Format("{1}", 1), "{1}");
    EXPECT_EQ(Format("{0", 1), "{0");
    EXPECT_EQ(Format("a}b"), "a}b");
    EXPECT_EQ(Format("{x}", 1), "{x}");
    EXPECT_EQ(Format("{0:0{}", 1), "{0:0{}");
    EXPECT_EQ(capture.Count(LogLevel::Error), 5u);
}

namespace {

// Swaps the roles of comma and point, so that output which follows the global locale would differ
// visibly from the expected texts.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The characters of a grouping string are counts, not digits: "\3" is the value 3 and means
    // groups of three.
    std::string do_grouping() const override { return "\3"; }
};

// With a comma locale in effect, leaking it would give texts such as "1,5" or "1.234,57". The
// checks are EXPECT, so a failure still returns to the caller, which then restores the locale.
void ExpectFixedCulture() {
    EXPECT_EQ(ToString(1.5f), "1.5");
    EXPECT_EQ(ToString(1234.5678, "#,##0.00"), "1,234.57");
    EXPECT_EQ(Format("{0:0.#}", 0.25f), "0.3");
    EXPECT_EQ(ToString(0.456, "P0"), "46%");
}

}  // namespace

TEST(TextFormatTest, IgnoresTheProcessLocale) {
    // The new locale takes ownership of the facet, so it is not deleted here. The call returns the
    // former global locale, kept for the end of the test.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectFixedCulture();
    std::locale::global(previous);
}

TEST(TextFormatTest, IgnoresTheCLocale) {
    // A null name only queries. The text is copied because a later setlocale call may overwrite
    // the returned buffer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        // A failed setlocale returns null and changes nothing, so the first name that succeeds is
        // the one left in effect.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    // Skipping leaves the test at once; nothing has to be restored, since no candidate was set.
    if (chosen == nullptr) GTEST_SKIP() << "no comma-decimal locale installed";
    ExpectFixedCulture();
    std::setlocale(LC_ALL, previous.c_str());
}
