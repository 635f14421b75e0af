/*
 * Quick check that float display, decimal parsing, calc parsing and color parsing run end to end;
 * the calc case expects subtractions to nest from the left.
 */
#include <gtest/gtest.h>
#include "types/expression.hpp"
#include "types/number_format.hpp"
#include "types/color.hpp"
using namespace korvo;
TEST(Smoke, Basic) {
    EXPECT_EQ(format_float_display(0.07 * 100), "7.000000000000001");
    EXPECT_EQ(*parse_decimal("5."), 5.0);
    EXPECT_EQ(*parse_decimal(".5"), 0.5);
    EXPECT_EQ(format_expression_debug(*parse_calc("calc(10pt-2pt-3pt)")), "Sub(Sub(Literal(Length(10pt)), Literal(Length(2pt))), Literal(Length(3pt)))");
    EXPECT_EQ(format_color_debug(*parse_color("Red")), "Color(#ff0000)");
}
