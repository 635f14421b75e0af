/*
 * Tests number text: shortest round-trip display and debug forms of doubles, fixed decimals, exact
 * forms of integer thousandths, integer appends, and a strict decimal parser. The display form
 * never uses an exponent. The debug form adds ".0" to integral values and switches to an exponent
 * for small or very large magnitudes. parse_decimal accepts only a complete, unpadded decimal or
 * an inf/nan word, and returns an empty optional otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "types/number_format.hpp"

namespace korvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FloatCase {
    double value;
    std::string display;
    std::string debug;
};

TEST(FloatForms, DisplayAndDebug) {
    // The debug form switches to an exponent below 0.0001, so 0.00001 becomes "1e-5". It also
    // switches at 1e16 and above, while 9999999999999998 stays plain. Display spells out even
    // 5e-324 and the largest double in full digits. Negative zero keeps its sign, and NaN prints
    // "NaN" whatever its sign.
    const FloatCase cases[] = {
        {0.0, "0", "0.0"},
        {-0.0, "-0", "-0.0"},
        {1.0, "1", "1.0"},
        {12.0, "12", "12.0"},
        {12.5, "12.5", "12.5"},
        {-5.0, "-5", "-5.0"},
        {0.5, "0.5", "0.5"},
        {0.001, "0.001", "0.001"},
        {0.0001, "0.0001", "0.0001"},
        {0.00001, "0.00001", "1e-5"},
        {0.0000001, "0.0000001", "1e-7"},
        {1.5e-7, "0.00000015", "1.5e-7"},
        {-1.5e-7, "-0.00000015", "-1.5e-7"},
        {0.07 * 100, "7.000000000000001", "7.000000000000001"},
        {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
        {100.0, "100", "100.0"},
        {1e15, "1000000000000000", "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998", "9999999999999998.0"},
        {1e16, "10000000000000000", "1e16"},
        {1.25e20, "125000000000000000000", "1.25e20"},
        {-2147483.648, "-2147483.648", "-2147483.648"},
        {123456.789, "123456.789", "123456.789"},
        {5e-324, "0." + std::string(323, '0') + "5", "5e-324"},
        {1.7976931348623157e308, "17976931348623157" + std::string(292, '0'), "1.7976931348623157e308"},
        {kInf, "inf", "inf"},
        {-kInf, "-inf", "-inf"},
        {kNaN, "NaN", "NaN"},
        {-kNaN, "NaN", "NaN"},
    };
    for (const FloatCase& c : cases) {
        // The trace labels each failure with the case's debug text, because the display text of
        // the extreme values is hundreds of characters long.
        SCOPED_TRACE(c.debug);
        EXPECT_EQ(format_float_display(c.value), c.display);
        EXPECT_EQ(format_float_debug(c.value), c.debug);
    }
}

TEST(FloatForms, DisplayReadsBack) {
    // The values include a repeating fraction, a tiny value, a large value and the smallest normal
    // double.
    const double values[] = {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-9, 123456789.123, 6.02214076e23,
                             2.2250738585072014e-308};
    for (double v : values) {
        std::string s = format_float_display(v);
        // Display text must have no exponent and must parse back to the same double bit for bit.
        EXPECT_EQ(s.find('e'), std::string::npos) << s;
        auto back = parse_decimal(s);
        ASSERT_TRUE(back.has_value()) << s;
        EXPECT_EQ(*back, v) << s;
    }
}

TEST(FloatForms, AppendKeepsExistingText) {
    std::string s = "x=";
    append_float_display(s, 2.5);
    s += " y=";
    append_float_debug(s, 2.0);
    EXPECT_EQ(s, "x=2.5 y=2.0");
}

TEST(FixedForm, Decimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding is applied to the exact binary value: 12.3456 becomes 12.346, and 128/255, about
    // 0.50196, becomes 0.502. Exact ties such as 0.375 and 2.5 go to the even digit. With zero
    // decimals no point is written. Infinity and NaN ignore the decimals count.
    const Case cases[] = {
        {0.0, 3, "0.000"},
        {1.0, 2, "1.00"},
        {12.3456, 3, "12.346"},
        {12.3454, 3, "12.345"},
        {-0.5, 3, "-0.500"},
        {255.0 / 255.0, 3, "1.000"},
        {128.0 / 255.0, 3, "0.502"},
        {0.125, 2, "0.12"},  // an exact binary tie goes to even
        {0.375, 2, "0.38"},
        {1e21, 4, "1000000000000000000000.0000"},
        {2.5, 0, "2"},
        {kInf, 3, "inf"},
        {kNaN, 3, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_fixed(c.value, c.decimals), c.text) << c.value;
    }
    // The largest double in fixed form has 309 integer digits.
    EXPECT_EQ(format_fixed(1.7976931348623157e308, 4).size(), 309u + 5u);
    EXPECT_EQ(format_fixed(-1.7976931348623157e308, 4).size(), 1u + 309u + 5u);
}

TEST(Thousandths, Forms) {
    struct Case {
        std::int64_t v;
        const char* fixed;
        const char* display;
    };
    // An integer counting thousandths prints without floating point. The fixed form always has
    // three decimals; the display form drops trailing zeros. For example, -841890 gives "-841.890"
    // and "-841.89".
    const Case cases[] = {
        {0, "0.000", "0"},          {5, "0.005", "0.005"},       {-5, "-0.005", "-0.005"},
        {12000, "12.000", "12"},     {12500, "12.500", "12.5"},   {-841890, "-841.890", "-841.89"},
        {595276, "595.276", "595.276"}, {2147483647, "2147483.647", "2147483.647"},
        {-2147483648LL, "-2147483.648", "-2147483.648"},
    };
    for (const Case& c : cases) {
        std::string fixed = "x";
        // Starting from "x" checks that the fixed form appends instead of overwriting.
        append_thousandths_fixed(fixed, c.v);
        EXPECT_EQ(fixed, std::string("x") + c.fixed);
        std::string display;
        append_thousandths_display(display, c.v);
        EXPECT_EQ(display, c.display);
    }
}

TEST(Thousandths, SameAsTheFloatingPointForms) {
    // The integer path must match the double path, which divides v by 1000, character for
    // character.
    auto check = [](std::int64_t v) {
        std::string a, b;
        append_thousandths_fixed(a, v);
        append_fixed(b, static_cast<double>(v) / 1000.0, 3);
        if (v == 0) b = "0.000";  // the float form of zero has no sign either way
        std::string c, d;
        append_thousandths_display(c, v);
        append_float_display(d, static_cast<double>(v) / 1000.0);
        return a == b && c == d;
    };
    // Every value in ±30000 is checked, then the whole int32 range with a prime stride of 7919.
    for (std::int64_t v = -30000; v <= 30000; ++v) ASSERT_TRUE(check(v)) << v;
    for (std::int64_t v = -2147483648LL; v <= 2147483647LL; v += 7919) ASSERT_TRUE(check(v)) << v;
    // These values go past the 32-bit range, up to 2^50 - 1.
    for (std::int64_t v : {std::int64_t{1} << 49, -(std::int64_t{1} << 49) + 1, (std::int64_t{1} << 50) - 1}) {
        ASSERT_TRUE(check(v)) << v;
    }
}

TEST(Integers, AppendIntAndUint) {
    std::string s;
    append_int(s, 0);
    s += ' ';
    append_int(s, -42);
    s += ' ';
    // The int64 minimum must print in full, even though its magnitude does not fit in int64.
    append_int(s, std::numeric_limits<std::int64_t>::min());
    s += ' ';
    append_uint(s, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(s, "0 -42 -9223372036854775808 18446744073709551615");
}

TEST(ParseDecimal, Accepted) {
    struct Case {
        std::string text;
        double value;
    };
    // The sign is optional, and digits may sit on either side of the point. Exponents take either
    // case and an optional sign, and leading zeros are fine. Overflow gives a signed infinity, and
    // underflow gives a signed zero. Exponents with huge digit counts still saturate. The exponent
    // is combined with the mantissa's own scale, so 0.00001e400 overflows. "inf" and "infinity"
    // match in any case.
    const Case cases[] = {
        {"0", 0.0},
        {"5", 5.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"+.5", 0.5},
        {"-.5", -0.5},
        {"1e3", 1000.0},
        {"1E3", 1000.0},
        {"1e+3", 1000.0},
        {"1e-3", 0.001},
        {"2.5e1", 25.0},
        {"5.e1", 50.0},
        {".5e1", 5.0},
        {"007", 7.0},
        {"0.1", 0.1},
        {"12.345", 12.345},
        {"-0", -0.0},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0e999999", 0.0},
        {"0.0000e99999999999999999999999", 0.0},
        {"1e99999999999999999999999", kInf},
        {"1e-99999999999999999999999", 0.0},
        {"0.00001e400", kInf},   // 1e395
        {"100000e-330", 0.0},    // 1e-325
        {"2.4703282292062328e-324", 5e-324},  // just above half the smallest subnormal
        {"2.4703282292062327e-324", 0.0},     // just below it
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.7976931348623159e308", kInf},
        {"inf", kInf},
        {"INF", kInf},
        {"+Inf", kInf},
        {"-Infinity", -kInf},
        {"iNfInItY", kInf},
    };
    for (const Case& c : cases) {
        auto v = parse_decimal(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked separately.
        EXPECT_EQ(std::signbit(*v), std::signbit(c.value)) << c.text;
    }
}

TEST(ParseDecimal, LongInputs) {
    // 0.1 written with 800 more significant digits still rounds to the nearest double.
    EXPECT_EQ(*parse_decimal("0.1" + std::string(800, '0') + "1"), 0.1);
    // 2000 nines overflow to infinity, with the sign kept.
    EXPECT_EQ(*parse_decimal(std::string(2000, '9')), kInf);
    EXPECT_EQ(*parse_decimal("-" + std::string(2000, '9')), -kInf);
    EXPECT_EQ(*parse_decimal("0." + std::string(2000, '0') + "1"), 0.0);
    // A long mantissa and an exponent that cancel it must give exactly 1.
    EXPECT_EQ(*parse_decimal("1" + std::string(400, '0') + "e-400"), 1.0);
    EXPECT_EQ(*parse_decimal("0." + std::string(400, '0') + "1e401"), 1.0);
}

TEST(ParseDecimal, NotANumber) {
    // "nan" is accepted in any case and with either sign.
    for (const char* t : {"nan", "NaN", "NAN", "-nan", "+nan"}) {
        auto v = parse_decimal(t);
        ASSERT_TRUE(v.has_value()) << t;
        EXPECT_TRUE(std::isnan(*v)) << t;
    }
}

TEST(ParseDecimal, Rejected) {
    // Rejected inputs include a lone sign or point, an exponent with no digits, a fractional or
    // repeated exponent, any surrounding or inner space, digit separators, hex, stacked signs,
    // partial or overlong words, trailing units and non-ASCII bytes.
    const char* cases[] = {
        "",     "+",    "-",     ".",    "+.",    "-.",      "e5",        ".e5",  "1e",   "1e+",
        "1e-",  "1.2.3", "1_000", "0x10", " 1",    "1 ",      "1\t",       "+-1",  "--1",  "1e5.5",
        "1e5e5", "infinit", "infinityy", "nana", "in", "1pt", "\xd9\xa1", "1,5", "\xe2\x88\x9e", "+ 1",
        "1e 5", "1.5\xc2\xa0", "\xff", "1\xe2",
    };
    for (const char* t : cases) {
        EXPECT_FALSE(parse_decimal(t).has_value()) << '"' << t << '"';
    }
    // An embedded U+0000 is part of the text, not its end.
    EXPECT_FALSE(parse_decimal(std::string_view("1\0", 2)).has_value());
}

}  // namespace
}  // namespace korvo
