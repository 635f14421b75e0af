/*
 * Tests the Length helpers: text forms, rounding from doubles, wrapping integer arithmetic and
 * saturating casts. The cases show that a Length counts thousandths of a point, so 12500 prints as
 * "12.5pt" and 1 prints as "0.001pt", with trailing zeros dropped. Arithmetic wraps in 32-bit
 * two's complement. Conversion from double clamps to the target range and maps NaN to zero.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "types/length.hpp"

namespace korvo {
namespace {

TEST(LengthText, DisplayAndDebug) {
    struct Case {
        Length value;
        const char* display;
    };
    // The last two cases are the 32-bit limits; the minimum still prints its full magnitude,
    // "-2147483.648pt".
    const Case cases[] = {
        {0, "0pt"},
        {1, "0.001pt"},
        {-1, "-0.001pt"},
        {12000, "12pt"},
        {12500, "12.5pt"},
        {-5000, "-5pt"},
        {1234567, "1234.567pt"},
        {100, "0.1pt"},
        {2147483647, "2147483.647pt"},
        {-2147483647 - 1, "-2147483.648pt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_length(c.value), c.display);
        // The debug form wraps the same display text in "Length(...)".
        EXPECT_EQ(format_length_debug(c.value), std::string("Length(") + c.display + ")");
    }
}

TEST(LengthText, PercentageAndPoint) {
    EXPECT_EQ(format_percentage_debug(0.5), "Percentage(50%)");
    EXPECT_EQ(format_percentage_debug(1.5), "Percentage(150%)");
    // 0.07 times 100 is not exactly 7 in double arithmetic, so the shortest text that reads back
    // keeps the trailing 1.
    EXPECT_EQ(format_percentage_debug(0.07), "Percentage(7.000000000000001%)");
    EXPECT_EQ(format_percentage_debug(-0.25), "Percentage(-25%)");
    // 1e-9 x 100 is not exactly 1e-7; the product shows in full.
    EXPECT_EQ(format_percentage_debug(1e-9), "Percentage(0.00000010000000000000001%)");
    EXPECT_EQ(format_point({10000, 20000}), "Point(10pt, 20pt)");
    // Each coordinate is a Length in thousandths, so -1 prints as -0.001pt.
    EXPECT_EQ(format_point({50000, -1}), "Point(50pt, -0.001pt)");
    std::string s = "at ";
    // append_point adds to the end of the string and keeps the "at " prefix.
    append_point(s, {0, 0});
    EXPECT_EQ(s, "at Point(0pt, 0pt)");
}

TEST(RoundToMillipoints, HalvesAwayFromZeroAndSaturates) {
    struct Case {
        double x;
        Length expected;
    };
    // Input is already in millipoints. 0.49999999999999994 is the largest double below one half;
    // adding 0.5 and flooring would give 1, so the expected 0 shows that only true halves round
    // away from zero. Values past the int32 range, and both infinities, clamp to the limits, and
    // 2147483647.5 stays at the maximum instead of wrapping.
    const Case cases[] = {
        {0.0, 0},
        {2.5, 3},
        {-2.5, -3},
        {1.5, 2},
        {-1.5, -2},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {2.4999999, 2},
        {-0.0025 * 1000, -3},
        {12000.4, 12000},
        {-12000.6, -12001},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.5, -2147483647 - 1},
        {1e12, 2147483647},
        {-1e12, -2147483647 - 1},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {-std::numeric_limits<double>::infinity(), -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round_to_millipoints(c.x), c.expected) << c.x;
    }
}

TEST(LengthArithmetic, WrapsAndDividesTowardsZero) {
    EXPECT_EQ(length_div(7, 2), 3);
    EXPECT_EQ(length_div(-7, 2), -3);
    // The minimum divided by 1 stays the minimum.
    EXPECT_EQ(length_div(-2147483647 - 1, 1), -2147483647 - 1);
    EXPECT_EQ(length_add(2147483647, 1), -2147483647 - 1);
    EXPECT_EQ(length_sub(-2147483647 - 1, 1), 2147483647);
    EXPECT_EQ(length_neg(-2147483647 - 1), -2147483647 - 1);
    // 65536 × 65536 is 2^32, which wraps to 0 in 32 bits.
    EXPECT_EQ(length_mul(65536, 65536), 0);
    EXPECT_EQ(length_mul(-3, 4), -12);
}

TEST(SaturatingCast, Ranges) {
    // Fractions truncate toward zero rather than rounding: 3.9 becomes 3 and -3.9 becomes -3.
    EXPECT_EQ(saturating_cast<std::int32_t>(3.9), 3);
    EXPECT_EQ(saturating_cast<std::int32_t>(-3.9), -3);
    EXPECT_EQ(saturating_cast<std::int32_t>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(saturating_cast<std::int64_t>(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturating_cast<std::int64_t>(-1e300), std::numeric_limits<std::int64_t>::min());
    // For unsigned targets, negatives clamp to 0 and 300 clamps to the uint8 maximum of 255.
    EXPECT_EQ(saturating_cast<std::uint8_t>(-1.0), 0);
    EXPECT_EQ(saturating_cast<std::uint8_t>(300.0), 255);
}

}  // namespace
}  // namespace korvo
