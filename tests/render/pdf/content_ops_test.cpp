// The operator writers of page content: every byte they write.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "render/pdf/content_ops.hpp"

namespace korvo {
namespace {

// Opaque colours shared by the border cases.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};

// Runs one writer against a fresh string and returns what it appended, so each expectation covers
// exactly one call's output.
template <class F>
std::string written(F&& f) {
    std::string out;
    f(out);
    return out;
}

// Three forms: fixed gives three decimals, spacing four, and shortest the fewest digits that
// round-trip. A value rounding to zero prints unsigned in that form only: -0.0002 is "0.000" fixed
// but "-0.0002" as spacing, while -0.0006 rounds to "-0.001".
TEST(ContentNumbers, FormsAndTheSignOfZero) {
    struct Case {
        double v;
        const char* fixed;
        const char* spacing;
        const char* shortest;
    };
    const Case cases[] = {
        {72.0, "72.000", "72.0000", "72"},
        {-1.5, "-1.500", "-1.5000", "-1.5"},
        {841.89, "841.890", "841.8900", "841.89"},
        {0.5, "0.500", "0.5000", "0.5"},
        {0.0, "0.000", "0.0000", "0"},
        // Zero never prints with a sign, however it was reached.
        {-0.0, "0.000", "0.0000", "0"},
        {-0.0002, "0.000", "-0.0002", "-0.0002"},
        {-0.00004, "0.000", "0.0000", "-0.00004"},
        {-0.0006, "-0.001", "-0.0006", "-0.0006"},
        {128.0 / 255.0, "0.502", "0.5020", "0.5019607843137255"},
        {1e6, "1000000.000", "1000000.0000", "1000000"},
    };
    for (const Case& c : cases) {
        std::string fixed, spacing, shortest;
        append_content_fixed(fixed, c.v);
        append_content_spacing(spacing, c.v);
        append_content_shortest(shortest, c.v);
        EXPECT_EQ(fixed, c.fixed) << c.v;
        EXPECT_EQ(spacing, c.spacing) << c.v;
        EXPECT_EQ(shortest, c.shortest) << c.v;
    }
}

// Boxes and lengths are thousandths of a point: 757890 prints 757.890. Both clipping and gstate
// selection open a q of their own, which write_restore_state must close.
TEST(ContentOperators, SimpleOperators) {
    const PdfBox box{72000, 757890, 450000, 12000};
    EXPECT_EQ(written([&](std::string& o) { write_clip_rect(o, box); }), "q\n72.000 757.890 450.000 12.000 re W n\n");
    EXPECT_EQ(written([](std::string& o) { write_restore_state(o); }), "Q\n");
    EXPECT_EQ(written([](std::string& o) { write_select_gstate(o, 12); }), "q\n/GS12 gs\n");
    // Alpha is never a component.
    EXPECT_EQ(written([](std::string& o) { write_fill_color(o, Color{255, 0, 128, 0}); }), "1.000 0.000 0.502 rg\n");
    EXPECT_EQ(written([](std::string& o) { write_stroke_color(o, Color{1, 254, 51, 255}); }),
              "0.004 0.996 0.200 RG\n");
    EXPECT_EQ(written([](std::string& o) { write_line_width(o, 500); }), "0.500 w\n");
    EXPECT_EQ(written([](std::string& o) { write_line_segment(o, 72000, -1500, 522000, 0); }),
              "72.000 -1.500 m 522.000 0.000 l S\n");
    EXPECT_EQ(written([&](std::string& o) { write_fill_rect(o, box, std::nullopt); }),
              "72.000 757.890 450.000 12.000 re f\n");
    // The box's width and height become the scale and its x and y the translation, inside a q/Q
    // pair around the Do.
    EXPECT_EQ(written([](std::string& o) { write_image_placement(o, PdfBox{72000, 600000, 20000, 10000}, 3); }),
              "q\n20.000 0 0 10.000 72.000 600.000 cm\n/Im3 Do\nQ\n");
}

// Only Dashed and Dotted give a non-empty array. Every other style, Double and None included,
// writes the empty array that resets to solid lines.
TEST(ContentOperators, DashPatterns) {
    const std::array<double, 2> dashed{6.0, 3.0};
    EXPECT_EQ(written([&](std::string& o) { write_dash_pattern(o, dashed, 0.0); }), "[6.000 3.000] 0.000 d\n");
    EXPECT_EQ(written([](std::string& o) { write_dash_pattern(o, {}, 0.0); }), "[] 0.000 d\n");
    struct Case {
        BorderStyle style;
        const char* text;
    };
    const Case cases[] = {
        {BorderStyle::Dashed, "[6.000 3.000] 0.000 d\n"}, {BorderStyle::Dotted, "[1.000 2.000] 0.000 d\n"},
        {BorderStyle::Solid, "[] 0.000 d\n"},             {BorderStyle::Double, "[] 0.000 d\n"},
        {BorderStyle::Groove, "[] 0.000 d\n"},            {BorderStyle::Outset, "[] 0.000 d\n"},
        {BorderStyle::None, "[] 0.000 d\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written([&](std::string& o) { set_border_dash(o, c.style); }), c.text)
            << static_cast<int>(c.style);
    }
}

TEST(ContentOperators, RoundedRectanglePath) {
    // Bottom-left 60 pt is clamped to half the height (25 pt); top-right 0
    // writes no curve.
    const PdfBox box{10000, 20000, 100000, 50000};
    // Going by the path, the radii run top-left, top-right, bottom-right, bottom-left. Control
    // points sit 0.5523 of the radius from each end: 100 + 10 × 0.5523 gives 105.523.
    const CornerRadii radii{5000, 0, 10000, 60000};
    // The path starts on the bottom edge after the bottom-left radius and runs counter-clockwise.
    // Fill ends it with f.
    EXPECT_EQ(written([&](std::string& o) { write_rounded_rect_path(o, box, radii, PathMode::Fill); }),
              "35.000 20.000 m 100.000 20.000 l 105.523 20.000 110.000 24.477 110.000 30.000 c "
              "110.000 70.000 l 15.000 70.000 l 12.239 70.000 10.000 67.761 10.000 65.000 c "
              "10.000 45.000 l 10.000 31.193 21.193 20.000 35.000 20.000 c f\n");

    // A fill with radii present, all zero: the path without curves.
    EXPECT_EQ(written([](std::string& o) { write_fill_rect(o, PdfBox{0, 0, 10000, 5000}, CornerRadii{}); }),
              "0.000 0.000 m 10.000 0.000 l 10.000 5.000 l 0.000 5.000 l 0.000 0.000 l f\n");

    // Clamped to half the width; a control point just left of zero prints
    // as an unsigned zero.
    EXPECT_EQ(written([](std::string& o) {
                  // Radii of 9 are clamped to 4, half the 8 width, and Stroke ends the path with
                  // S.
                  write_rounded_rect_path(o, PdfBox{-2, 0, 8, 8}, CornerRadii{9, 9, 9, 9}, PathMode::Stroke);
              }),
              "0.002 0.000 m 0.002 0.000 l 0.004 0.000 0.006 0.002 0.006 0.004 c "
              "0.006 0.004 l 0.006 0.006 0.004 0.008 0.002 0.008 c "
              "0.002 0.008 l 0.000 0.008 -0.002 0.006 -0.002 0.004 c "
              "-0.002 0.004 l -0.002 0.002 0.000 0.000 0.002 0.000 c S\n");
}

// Side order is top, right, bottom, left, and lines lie on the box edges. Each drawn side is
// wrapped in colour, width and dash, then the dash is reset.
TEST(ContentOperators, Borders) {
    const PdfBox box{72000, 100000, 200000, 50000};
    const Sides<Length> one_pt{1000, 1000, 1000, 1000};
    const Sides<Color> black{kBlack, kBlack, kBlack, kBlack};
    const Color transparent{0, 0, 0, 0};
    const Sides<Color> clear{transparent, transparent, transparent, transparent};
    auto styles = [](BorderStyle s) { return Sides<BorderStyle>{s, s, s, s}; };
    const CornerRadii two_pt{2000, 2000, 2000, 2000};
    const std::string group = "0.000 0.000 0.000 RG\n1.000 w\n[] 0.000 d\n";
    const std::string reset = "[] 0.000 d\n";
    const std::string top = "72.000 150.000 m 272.000 150.000 l S\n";
    const std::string right = "272.000 100.000 m 272.000 150.000 l S\n";
    const std::string bottom = "72.000 100.000 m 272.000 100.000 l S\n";
    const std::string left = "72.000 100.000 m 72.000 150.000 l S\n";
    const std::string rounded_path =
        "74.000 100.000 m 270.000 100.000 l 271.105 100.000 272.000 100.895 272.000 102.000 c "
        "272.000 148.000 l 272.000 149.105 271.105 150.000 270.000 150.000 c "
        "74.000 150.000 l 72.895 150.000 72.000 149.105 72.000 148.000 c "
        "72.000 102.000 l 72.000 100.895 72.895 100.000 74.000 100.000 c S\n";

    struct Case {
        const char* name;
        Sides<Length> widths;
        Sides<Color> colors;
        Sides<BorderStyle> styles;
        std::optional<CornerRadii> radii;
        std::string expected;
    };
    // A single rounded path is used only when radii are set and all four sides match. Otherwise
    // each visible side is drawn as a square line. Style None or Hidden, a colour with zero alpha,
    // and a width of zero or less all hide a side.
    const Case cases[] = {
        {"solid without radii", one_pt, black, styles(BorderStyle::Solid), std::nullopt,
         group + top + reset + group + right + reset + group + bottom + reset + group + left + reset},
        {"solid with radii", one_pt, black, styles(BorderStyle::Solid), two_pt, group + rounded_path + reset},
        {"dashed with radii", one_pt, black, styles(BorderStyle::Dashed), two_pt,
         "0.000 0.000 0.000 RG\n1.000 w\n[6.000 3.000] 0.000 d\n" + rounded_path + reset},
        {"uniform none with radii", one_pt, black, styles(BorderStyle::None), two_pt, ""},
        {"uniform hidden with radii", one_pt, black, styles(BorderStyle::Hidden), two_pt, ""},
        {"uniform transparent with radii", one_pt, clear, styles(BorderStyle::Solid), two_pt, ""},
        {"unset styles", one_pt, black, styles(BorderStyle::None), std::nullopt, ""},
        {"radii with differing sides give square lines", Sides<Length>{2000, 1000, 1000, 1000}, black,
         Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Dotted}, two_pt,
         "0.000 0.000 0.000 RG\n2.000 w\n[] 0.000 d\n" + top + reset + group + right + reset + group + bottom +
             reset + "0.000 0.000 0.000 RG\n1.000 w\n[1.000 2.000] 0.000 d\n" + left + reset},
        {"skipped sides", Sides<Length>{1000, 0, 1000, 1000},
         Sides<Color>{kBlack, kBlack, Color{0, 0, 0, 0}, kRed},
         Sides<BorderStyle>{BorderStyle::None, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Double},
         std::nullopt, "1.000 0.000 0.000 RG\n1.000 w\n[] 0.000 d\n" + left + reset},
        {"zero uniform width with radii", Sides<Length>{0, 0, 0, 0}, black, styles(BorderStyle::Solid), two_pt, ""},
        {"negative width", Sides<Length>{-1000, -1000, -1000, -1000}, black, styles(BorderStyle::Solid), two_pt,
         ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written([&](std::string& o) { write_borders(o, box, c.widths, c.colors, c.styles, c.radii); }),
                  c.expected)
            << c.name;
    }
}

// Letter spacing writes Tc and word spacing Tw, with four decimals. An unset or zero value writes
// nothing: 1 gives 0.0010 Tc.
TEST(ContentOperators, TextSpacing) {
    struct Case {
        std::optional<Length> letter;
        std::optional<Length> word;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, ""},
        {0, 0, ""},
        {500, std::nullopt, "0.5000 Tc\n"},
        {std::nullopt, -250, "-0.2500 Tw\n"},
        {1, 2000, "0.0010 Tc\n2.0000 Tw\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_text_spacing(c.letter, c.word), c.text);
    }
}

// The font is always /F1. The size and position use the shortest form: 12000 gives 12 and 757890
// gives 757.89. Parentheses and backslashes are escaped, and newline and carriage return become \n
// and \r.
TEST(ContentOperators, TextObjects) {
    EXPECT_EQ(written([](std::string& o) { write_text_object(o, "a(b)\\c\nd\re", 12000, "", 72000, 757890); }),
              "BT\n/F1 12 Tf\n72 757.89 Td\n(a\\(b\\)\\\\c\\nd\\re) Tj\nET\n");
    // Spacing comes before the position; UTF-8 and NUL bytes pass unchanged.
    const std::string text("\xC3\xA9t\xC3\xA9\0!", 7);
    // The spacing string is copied in verbatim between the font and the position.
    EXPECT_EQ(written([&](std::string& o) { write_text_object(o, text, 10500, "0.5000 Tc\n", 0, -1500); }),
              "BT\n/F1 10.5 Tf\n0.5000 Tc\n0 -1.5 Td\n(" + text + ") Tj\nET\n");
}

}  // namespace
}  // namespace korvo
