/*
 * Checks how property values are parsed from attribute text, printed as debug text, copied, moved
 * and placed in an arena. Most cases run text through parse_property_value and compare the output
 * of format_property_value, so each expected string pins both the kind the parser chooses and the
 * exact printed form. The other tests build values through the PropertyValue factories. They check
 * that copies own their parts, that arena-kept values and their views equal the originals and can
 * be copied out, and that the kinds keep a fixed numeric order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/properties/property_parser.hpp"
#include "core/properties/property_value.hpp"

namespace korvo {
namespace {

// One parser case: the input text and the debug text its parsed value must print as.
struct ParseCase {
    std::string text;
    std::string want;
};

// With two colours the stops sit at offsets 0.0 and 1.0; the cases below also show one colour at
// 0.5 and three at 0, 0.5 and 1. Gradient endpoints lie on a 100pt box centred at (50, 50): for
// 45deg they are 50 ∓ 35.355, and 35.355 is 50 × sin 45°.
const std::string kRedBlueStops =
    "color_stops: [ColorStop { offset: 0.0, color: Color(#ff0000) }, ColorStop { offset: 1.0, color: "
    "Color(#0000ff) }]";

// Text matching no form becomes a String holding the input unchanged, so each failure case expects
// String of its own text. Failures include upper-case keywords and units, "1pc", a space before a
// unit, hex integers, three-digit colours, unclosed or upper-case calc, and gradients with
// two-word directions, stop positions, unknown colours or ellipse shapes. Colour names, unlike
// keywords, match in any case.
TEST(ParsePropertyValue, TextToDebugText) {
    // Lengths print in points rounded to thousandths, half up: 0.0004pt gives 0pt and 0.0005pt
    // gives 0.001pt. Infinite lengths clamp to 2147483.647pt and -2147483.648pt, the int32 limits
    // divided by 1000, and NaN gives 0pt. From the cases, 1in is 72pt, 1px is 0.75pt and 2ex is
    // 12pt, while em becomes a percentage, so 1.5em is 150%. Percentages are kept as fractions, so
    // 7% prints 0.07 × 100 with its floating-point error. Integers outside int32 become Numbers.
    const ParseCase cases[] = {
        // Keywords, exact case only.
        {"inherit", "Inherit"},
        {"auto", "Auto"},
        {"none", "None"},
        {"INHERIT", "String(\"INHERIT\")"},
        {"Auto", "String(\"Auto\")"},
        {"", "String(\"\")"},
        // Lengths in every unit.
        {"12pt", "Length(Length(12pt))"},
        {"12.5pt", "Length(Length(12.5pt))"},
        {"-5pt", "Length(Length(-5pt))"},
        {"1e3pt", "Length(Length(1000pt))"},
        {".5pt", "Length(Length(0.5pt))"},
        {"0.0004pt", "Length(Length(0pt))"},
        {"0.0005pt", "Length(Length(0.001pt))"},
        {"1in", "Length(Length(72pt))"},
        {"10px", "Length(Length(7.5pt))"},
        {"1px", "Length(Length(0.75pt))"},
        {"1mm", "Length(Length(2.835pt))"},
        {"1cm", "Length(Length(28.346pt))"},
        {"2ex", "Length(Length(12pt))"},
        {"1.5em", "Percentage(Percentage(150%))"},
        {"infpt", "Length(Length(2147483.647pt))"},
        {"-infpt", "Length(Length(-2147483.648pt))"},
        {"nanpt", "Length(Length(0pt))"},
        {"1e300in", "Length(Length(2147483.647pt))"},
        {"12PT", "String(\"12PT\")"},
        {"1pc", "String(\"1pc\")"},
        {"12 pt", "String(\"12 pt\")"},
        {"pt", "String(\"pt\")"},
        {"1_0pt", "String(\"1_0pt\")"},
        // Percentages.
        {"50%", "Percentage(Percentage(50%))"},
        {"7%", "Percentage(Percentage(7.000000000000001%))"},
        {"-20%", "Percentage(Percentage(-20%))"},
        {"50%%", "String(\"50%%\")"},
        {"%", "String(\"%\")"},
        // Column widths and keyword functions.
        {"proportional-column-width(2)", "Number(2.0)"},
        {"proportional-column-width( 3 )", "Number(3.0)"},
        {"proportional-column-width(x)", "String(\"proportional-column-width(x)\")"},
        {"proportional-column-width()", "String(\"proportional-column-width()\")"},
        {"label-end()", "String(\"label-end()\")"},
        {"body-start()-6pt", "String(\"body-start()-6pt\")"},
        // Colours.
        {"red", "Color(Color(#ff0000))"},
        {"RED", "Color(Color(#ff0000))"},
        {"#ff0000", "Color(Color(#ff0000))"},
        {"#ff000080", "Color(Color(#ff000080))"},
        {"transparent", "Color(Color(#00000000))"},
        {"#fff", "String(\"#fff\")"},
        // Integers and numbers, with the float debug forms.
        {"5", "Integer(5)"},
        {"+5", "Integer(5)"},
        {"007", "Integer(7)"},
        {"000000000000000000000042", "Integer(42)"},
        {"-2147483648", "Integer(-2147483648)"},
        {"2147483647", "Integer(2147483647)"},
        {"2147483648", "Number(2147483648.0)"},
        {"-2147483649", "Number(-2147483649.0)"},
        {"99999999999999999999999", "Number(1e23)"},
        {"5.0", "Number(5.0)"},
        {"0.5", "Number(0.5)"},
        {"0.00001", "Number(1e-5)"},
        {"1e16", "Number(1e16)"},
        {"1234.5678", "Number(1234.5678)"},
        {"nan", "Number(NaN)"},
        {"Infinity", "Number(inf)"},
        {"-inf", "Number(-inf)"},
        {"-", "String(\"-\")"},
        {"+", "String(\"+\")"},
        {"5.", "Number(5.0)"},
        {"0x10", "String(\"0x10\")"},
        // calc().
        {"calc(5pt+3pt)", "Expression(Add(Literal(Length(5pt)), Literal(Length(3pt))))"},
        {"calc(2pt*3)", "Expression(Mul(Literal(Length(2pt)), 3.0))"},
        {"calc(50%)", "Expression(Percentage(Percentage(50%)))"},
        {"calc(5pt+)", "String(\"calc(5pt+)\")"},
        {"calc(", "String(\"calc(\")"},
        {"CALC(5pt)", "String(\"CALC(5pt)\")"},
        // Gradients.
        {"linear-gradient(red,blue)",
         "Gradient(Linear { start_point: Point(50pt, 0pt), end_point: Point(50pt, 100pt), " + kRedBlueStops + " })"},
        {"linear-gradient(red, blue)",
         "Gradient(Linear { start_point: Point(50pt, 0pt), end_point: Point(50pt, 100pt), " + kRedBlueStops + " })"},
        {"linear-gradient(to right,red,blue)",
         "Gradient(Linear { start_point: Point(0pt, 50pt), end_point: Point(100pt, 50pt), " + kRedBlueStops + " })"},
        {"linear-gradient(to top,red,blue)",
         "Gradient(Linear { start_point: Point(50pt, 100pt), end_point: Point(50pt, 0pt), " + kRedBlueStops + " })"},
        {"linear-gradient(to left,red,blue)",
         "Gradient(Linear { start_point: Point(100pt, 50pt), end_point: Point(0pt, 50pt), " + kRedBlueStops + " })"},
        {"linear-gradient(90deg,red,blue)",
         "Gradient(Linear { start_point: Point(0pt, 50pt), end_point: Point(100pt, 50pt), " + kRedBlueStops + " })"},
        {"linear-gradient(45deg,red)",
         "Gradient(Linear { start_point: Point(14.645pt, 85.355pt), end_point: Point(85.355pt, 14.645pt), "
         "color_stops: [ColorStop { offset: 0.5, color: Color(#ff0000) }] })"},
        {"radial-gradient(circle,red,lime,blue)",
         "Gradient(Radial { center: Point(50pt, 50pt), radius: 0.5, color_stops: [ColorStop { offset: 0.0, color: "
         "Color(#ff0000) }, ColorStop { offset: 0.5, color: Color(#00ff00) }, ColorStop { offset: 1.0, color: "
         "Color(#0000ff) }] })"},
        {"radial-gradient(red)",
         "Gradient(Radial { center: Point(50pt, 50pt), radius: 0.5, color_stops: [ColorStop { offset: 0.5, color: "
         "Color(#ff0000) }] })"},
        {"linear-gradient(to top left,red,blue)", "String(\"linear-gradient(to top left,red,blue)\")"},
        {"linear-gradient(red,notacolor)", "String(\"linear-gradient(red,notacolor)\")"},
        {"linear-gradient(red,blue 50%)", "String(\"linear-gradient(red,blue 50%)\")"},
        {"linear-gradient(red,)", "String(\"linear-gradient(red,)\")"},
        {"linear-gradient(to right)", "String(\"linear-gradient(to right)\")"},
        {"linear-gradient(xdeg,red)", "String(\"linear-gradient(xdeg,red)\")"},
        {"linear-gradient()", "String(\"linear-gradient()\")"},
        {"linear-gradient(", "String(\"linear-gradient(\")"},
        {"radial-gradient(ellipse,red)", "String(\"radial-gradient(ellipse,red)\")"},
        {"conic-gradient(red,blue)", "String(\"conic-gradient(red,blue)\")"},
        // Escaping in the debug text.
        {"a\"b", "String(\"a\\\"b\")"},
        {"back\\slash", "String(\"back\\\\slash\")"},
        {"t\tr\rn\n", "String(\"t\\tr\\rn\\n\")"},
        {std::string("nul\0x", 5), "String(\"nul\\0x\")"},
        {"\x01\x1f\x7f", "String(\"\\u{1}\\u{1f}\\u{7f}\")"},
        {"it's", "String(\"it's\")"},
        {"\xc3\xa9t\xc3\xa9", "String(\"\xc3\xa9t\xc3\xa9\")"},               // été as it is
        {"e\xcc\x81", "String(\"e\\u{301}\")"},                            // combining acute
        {"a\xe2\x80\x8b" "b", "String(\"a\\u{200b}b\")"},                  // zero-width space (format)
        {"\xee\x80\x80", "String(\"\\u{e000}\")"},                         // private use
        {"\xc2\x85", "String(\"\\u{85}\")"},                               // next line (control)
        {"x\xff", "String(\"x\xef\xbf\xbd\")"},                            // stray byte
        {"\xe2\x82", "String(\"\xef\xbf\xbd\xef\xbf\xbd\")"},              // truncated character
        {"12\xe2\x82\xac", "String(\"12\xe2\x82\xac\")"},                  // multi-byte where a unit would be
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(format_property_value(parse_property_value(c.text)), c.want) << c.text;
    }
}

// Kinds that no parser case produces are built through the factories to pin their debug text.
TEST(PropertyValue, DebugTextOfKindsWithoutParser) {
    using PV = PropertyValue;
    EXPECT_EQ(format_property_value(PV::from_boolean(true)), "Boolean(true)");
    EXPECT_EQ(format_property_value(PV::from_boolean(false)), "Boolean(false)");
    EXPECT_EQ(format_property_value(PV::from_pair(PV::automatic(), PV::none())), "Pair(Auto, None)");
    EXPECT_EQ(format_property_value(PV::from_enum(3)), "Enum(3)");
    EXPECT_EQ(format_property_value(PV::from_integer(-5)), "Integer(-5)");
    EXPECT_EQ(format_property_value(PV::from_font_size(FontSizeKeyword::XxSmall)), "RelativeFontSize(XxSmall)");
    EXPECT_EQ(format_property_value(PV::from_font_size(FontSizeKeyword::XLarge)), "RelativeFontSize(XLarge)");
    // from_length takes thousandths of a point, so 1000 prints as 1pt.
    EXPECT_EQ(format_property_value(PV::from_list({PV::from_length(1000), PV::from_string("solid")})),
              "List([Length(Length(1pt)), String(\"solid\")])");
    EXPECT_EQ(format_property_value(PV::from_list({})), "List([])");
}

// A copy must duplicate every part rather than share it: its text buffer, pair member and gradient
// each sit at a different address from the original's.
TEST(PropertyValue, CopiesAreDeep) {
    using PV = PropertyValue;
    // The first text is long enough to need storage outside the value, so the pointer comparison
    // below checks a real copy of the buffer.
    PV original = PV::from_list({PV::from_string("a long text that does not fit a small string"),
                                 PV::from_pair(PV::from_string("x"), PV::from_length(5)),
                                 parse_property_value("linear-gradient(red,blue)")});
    PV copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_NE(copy.items()[0].text().data(), original.items()[0].text().data());
    EXPECT_NE(&copy.items()[1].first(), &original.items()[1].first());
    EXPECT_NE(&copy.items()[2].gradient(), &original.items()[2].gradient());
    // Replacing the original releases its parts; the copy must still print correctly afterwards,
    // which would fail if any part were shared.
    original = PV::none();
    // from_length(5) is 5 thousandths, printed as 0.005pt.
    EXPECT_EQ(format_property_value(copy.items()[1]), "Pair(String(\"x\"), Length(Length(0.005pt)))");
}

// Values of every kind, texts around the size held inside the value.
std::vector<PropertyValue> sample_values() {
    using PV = PropertyValue;
    // One value of each kind plus edge payloads. The 14- and 15-byte texts sit around the inline
    // text size. The 31-byte text holds a NUL, so its length must come from the size and not a
    // terminator. The extreme int32, a huge double, an empty list and a nested list follow. Index
    // 13, the nested list, is the value moved in the arena test.
    return {
        PV::from_length(-5000),
        PV::from_color(Color{1, 2, 3, 4}),
        parse_property_value("radial-gradient(circle,red,lime,blue)"),
        PV::from_enum(65535),
        PV::from_string(""),
        PV::from_string("fourteen bytes"),
        PV::from_string("fifteen bytes.."),
        PV::from_string(std::string("with\0nul and more than fourteen", 31)),
        PV::from_percentage(-0.25),
        PV::from_integer(-2147483647 - 1),
        PV::from_number(1e300),
        PV::from_boolean(true),
        PV::from_list({}),
        PV::from_list({PV::from_string("a long text that does not fit a small string"), PV::from_length(1),
                       PV::from_list({PV::from_string("nested list of more than fourteen bytes")})}),
        PV::from_pair(PV::from_string("a long first member of a pair"), PV::inherit()),
        PV::from_font_size(FontSizeKeyword::Smaller),
        parse_property_value("calc(5pt+3pt*2)"),
        PV::automatic(),
        PV::none(),
        PV::inherit(),
    };
}

// kept_in copies each value into the arena. Kept values and their views must equal the originals,
// and plain copies taken from them must still compare and print the same once the arena is
// destroyed at the end of the inner block.
TEST(PropertyValue, KeptValuesEqualTheirOriginalsAndCopiesOutliveTheArena) {
    const std::vector<PropertyValue> originals = sample_values();
    std::vector<PropertyValue> copies;
    std::vector<std::string> texts;
    {
        Arena arena(256);
        std::vector<PropertyValue> kept;
        for (const PropertyValue& v : originals) kept.push_back(v.kept_in(arena));
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i], originals[i]) << format_property_value(originals[i]);
            // A view shares the arena's parts and is equal too.
            EXPECT_EQ(kept[i].view(), originals[i]);
            // These copies outlive the arena, so copying a kept value must yield one that owns its
            // parts.
            copies.push_back(kept[i]);
            // The text is recorded while the arena is alive, so the copies can be checked against
            // it afterwards.
            texts.push_back(format_property_value(kept[i]));
        }
        // Moving a kept value leaves nothing to release twice.
        PropertyValue moved = std::move(kept[13]);
        // The moved-to value must still equal the original, and both it and the emptied kept[13]
        // are destroyed before the arena.
        EXPECT_EQ(moved, originals[13]);
    }
    // The arena is gone: the copies own their parts.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i], originals[i]);
        EXPECT_EQ(format_property_value(copies[i]), texts[i]);
    }
}

// list_in calls the builder once for each index from 0 to n-1 and keeps the results in the arena.
// The list compares equal to the same elements built with from_list, and a zero-length list equals
// an empty one.
TEST(PropertyValue, ListsBuiltInAnArena) {
    using PV = PropertyValue;
    Arena arena;
    const std::string long_text(40, 'x');
    const PV list = PV::list_in(arena, 3, [&](std::size_t i) {
        // Index 1 holds a 40-byte text, so one element needs storage beyond the value itself.
        return i == 1 ? PV::from_string(long_text) : PV::from_integer(static_cast<int>(i));
    });
    EXPECT_EQ(list, PV::from_list({PV::from_integer(0), PV::from_string(long_text), PV::from_integer(2)}));
    EXPECT_EQ(PV::list_in(arena, 0, [](std::size_t) { return PV::none(); }), PV::from_list({}));
    // string_in places the text in the arena, and text() gives back the same characters.
    EXPECT_EQ(PV::string_in(arena, long_text).text(), long_text);
}

// Fixes the kind numbers: Length 0, String 4, Integer 6, Number 7, Auto 13, None 14, Inherit 15.
// Reordering the enumeration fails this test.
TEST(PropertyValue, KindsKeepTheirDeclarationOrder) {
    using PV = PropertyValue;
    EXPECT_EQ(static_cast<int>(PV::from_length(0).kind()), 0);
    EXPECT_EQ(static_cast<int>(PV::from_string("").kind()), 4);
    EXPECT_EQ(static_cast<int>(PV::from_integer(0).kind()), 6);
    EXPECT_EQ(static_cast<int>(PV::from_number(0).kind()), 7);
    EXPECT_EQ(static_cast<int>(PV::automatic().kind()), 13);
    EXPECT_EQ(static_cast<int>(PV::none().kind()), 14);
    EXPECT_EQ(static_cast<int>(PV::inherit().kind()), 15);
    // Same payload, different kinds.
    EXPECT_NE(PV::from_length(5), PV::from_integer(5));
    EXPECT_NE(PV::from_percentage(0.5), PV::from_number(0.5));
    EXPECT_NE(PV::automatic(), PV::none());
}

}  // namespace
}  // namespace korvo
