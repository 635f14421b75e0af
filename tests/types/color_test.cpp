/*
 * Checks parse_color against texts that must give a colour and texts that must not. Then it checks
 * the debug texts of colours, colour stops and gradients. The tables show the accepted forms: a
 * hash followed by three or four hex pairs, where a pair may also be '+' followed by one digit, or
 * a colour name in any letter case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "types/color.hpp"

namespace korvo {
namespace {

TEST(ParseColor, Accepted) {
    struct Case {
        std::string text;
        Color color;
    };
    // Hex pairs give red, green, blue and an optional alpha, in that order. With three pairs alpha
    // is 255. '+f' stands for 0x0f, not 0xff.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},
        {"#ff0000", {255, 0, 0, 255}},
        {"#ff000080", {255, 0, 0, 128}},
        {"#0a0B0c0D", {10, 11, 12, 13}},
        {"#+f+f+f", {15, 15, 15, 255}},
        {"#+0+1+2+3", {0, 1, 2, 3}},
        {"#12+a34", {0x12, 0x0a, 0x34, 255}},
        {"red", {255, 0, 0, 255}},
        {"RED", {255, 0, 0, 255}},
        {"Red", {255, 0, 0, 255}},
        {"Transparent", {0, 0, 0, 0}},
        {"green", {0, 128, 0, 255}},
        {"lime", {0, 255, 0, 255}},
        {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},
        {"orange", {255, 165, 0, 255}},
        {"silver", {192, 192, 192, 255}},
        {"FUCHSIA", {255, 0, 255, 255}},
        {"aqua", {0, 255, 255, 255}},
        {"navy", {0, 0, 128, 255}},
        {"black", {0, 0, 0, 255}},
        {"white", {255, 255, 255, 255}},
        // KELVIN SIGN lower-cases to "k": "blac" + U+212A.
        {"blac\xe2\x84\xaa", {0, 0, 0, 255}},
    };
    // ASSERT stops at the first case that yields nothing, so the dereference below never sees an
    // empty optional.
    for (const Case& c : cases) {
        std::optional<Color> got = parse_color(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.color) << c.text;
    }
}

TEST(ParseColor, NotAColour) {
    // Rejected texts include wrong digit counts, signs in the wrong place, surrounding space,
    // unknown or longer names, an embedded NUL, and malformed UTF-8 or multi-byte characters
    // inside the hex digits.
    const std::string cases[] = {
        "",
        "#",
        "#f00",
        "#ff00000",      // 8 bytes
        "#ff0000000",    // 10 bytes
        "#gg0000",
        "#ff00 0",
        "#-f0000",
        "#f+0000",       // "+" must lead its pair
        "#++f0000",
        " red",
        "red ",
        "re d",
        "rgb(255,0,0)",
        "darkred",
        "redd",
        "#\xc3\xa9" "ffff",                    // a pair holds the first byte of a character
        "#a\xc3\xa9" "bcde",                   // a pair cuts the two-byte character
        "#ab\xe2\x82\xac" "cd",                 // three-byte character across pairs
        "#\xf0\x9f\x98\x80" "ab",               // four-byte character, 7 bytes
        "#\xff\xff\xff\xff\xff\xff",
        "\xff",
        "r\xc3",                                // truncated sequence
        "\xc3\x28",
        std::string("red\0", 4),
        std::string(1000, 'a'),
        "RED\xcc\x81",                          // combining accent after the name
    };
    for (const std::string& c : cases) {
        EXPECT_FALSE(parse_color(c).has_value()) << c;
    }
}

TEST(ColorDebug, Texts) {
    // Alpha 255 is left out of the text. Any other alpha adds a fourth pair, and the digits are
    // lower case.
    EXPECT_EQ(format_color_debug({255, 0, 0, 255}), "Color(#ff0000)");
    EXPECT_EQ(format_color_debug({0, 0, 0, 0}), "Color(#00000000)");
    EXPECT_EQ(format_color_debug({10, 11, 12, 13}), "Color(#0a0b0c0d)");
    EXPECT_EQ(format_color_debug({171, 205, 239, 254}), "Color(#abcdeffe)");
}

TEST(GradientDebug, StructureForms) {
    ColorStop red{0.0, {255, 0, 0, 255}};
    ColorStop blue{1.0, {0, 0, 255, 255}};
    std::string s;
    append_color_stop_debug(s, red);
    EXPECT_EQ(s, "ColorStop { offset: 0.0, color: Color(#ff0000) }");

    // Points are in thousandths of a point, so 50000 prints as 50pt.
    Gradient linear{Gradient::Linear{{50000, 0}, {50000, 100000}, {red, blue}}};
    EXPECT_EQ(format_gradient_debug(linear),
              "Linear { start_point: Point(50pt, 0pt), end_point: Point(50pt, 100pt), color_stops: "
              "[ColorStop { offset: 0.0, color: Color(#ff0000) }, ColorStop { offset: 1.0, color: "
              "Color(#0000ff) }] }");

    Gradient radial{Gradient::Radial{{50000, 50000}, 0.5, {{0.25, {0, 0, 0, 0}}}}};
    EXPECT_EQ(format_gradient_debug(radial),
              "Radial { center: Point(50pt, 50pt), radius: 0.5, color_stops: [ColorStop { offset: "
              "0.25, color: Color(#00000000) }] }");

    Gradient empty{Gradient::Radial{{0, 0}, 1e-5, {}}};
    // Small doubles print in exponent form, as 1e-5 does, while whole ones keep a decimal place
    // (0.0). An empty stop list prints as [].
    EXPECT_EQ(format_gradient_debug(empty), "Radial { center: Point(0pt, 0pt), radius: 1e-5, color_stops: [] }");
}

}  // namespace
}  // namespace korvo
