/*
 * Checks the SVG writer on area trees built with AreaTreeBuilder and adjusted through
 * test::change_traits. render_svg returns either the whole document or an error; one_page_elements
 * strips the XML declaration and the svg element, so most tests compare only the element lines of
 * one page. Positions and sizes are given in thousandths and appear divided by 1000, a child's
 * offset added to its parent's. Escaping and base64 are checked on their own, and the last test
 * hands the output to xmllint and rsvg-convert.
 */
#include "render/svg/svg_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "render/svg/base64.hpp"
#include "support/hand_built_areas.hpp"
#include "support/outside_tools.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

// The shared start of every output with pages: the XML declaration on its own line and the svg
// element's namespace attributes, which multi-page output closes at once and a single page follows
// with its size.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

using test::AreaTreeBuilder;

// The element lines of a one-page document.
std::string one_page_elements(const AreaTree& tree) {
    // On a rendering error the calling test fails and an empty string comes back.
    Result<std::string> svg = render_svg(tree);
    EXPECT_TRUE(svg.has_value());
    if (!svg) return {};
    // Searching from "<svg" skips the "?>\n" that ends the XML declaration; element lines start
    // after the opening tag's ">\n" and end before the last "</svg>".
    std::size_t open = svg->find(">\n", svg->find("<svg"));
    std::size_t close = svg->rfind("</svg>");
    return svg->substr(open + 2, close - open - 2);
}

TEST(SvgOutput, Framing) {
    {
        AreaTreeBuilder t;
        // With no pages the output is a self-closing svg element with no line feeds and no xlink
        // namespace, 79 bytes in all.
        Result<std::string> svg = render_svg(t.tree());
        ASSERT_TRUE(svg);
        EXPECT_EQ(*svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        EXPECT_EQ(svg->size(), 79u);
    }
    {
        AreaTreeBuilder t;
        // One page: its size, 595.276 by 841.89 by default, fills width, height and viewBox, and
        // no page group is written.
        t.page();
        EXPECT_EQ(*render_svg(t.tree()),
                  std::string(kHead) + " width=\"595.276\" height=\"841.89\" viewBox=\"0 0 595.276 841.89\">\n</svg>");
    }
    {
        AreaTreeBuilder t;
        // Three pages switch to the multi-page frame: the svg element gets no size, although pages
        // 1 and 2 are 72 by 36, and each page becomes a group with an id counted from 1.
        AreaId p1 = t.page(72000, 36000);
        AreaId b = t.add(p1, AreaType::Block, {1000, 2000, 3000, 4000});
        // The block at (1000, 2000) sized 3000 by 4000 becomes a rect at 1, 2 with width 3 and
        // height 4, indented six spaces inside the page group.
        test::change_traits(t.tree(), b, [](Traits& tr) { tr.background_color = Color{255, 0, 0, 255}; });
        t.page(72000, 36000);
        AreaId p3 = t.page();
        // The line feed in the text is kept and the next line is indented four spaces; y 12 is the
        // top, 0, plus the default font size.
        t.text(p3, "a\nb");
        EXPECT_EQ(*render_svg(t.tree()),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
                  "  <g id=\"page-1\">\n"
                  "      <rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#ff0000\" />\n"
                  "  </g>\n"
                  "  <g id=\"page-2\">\n"
                  "  </g>\n"
                  "  <g id=\"page-3\">\n"
                  "      <text x=\"0\" y=\"12\" font-size=\"12\" fill=\"#000000\">a\n"
                  "    b</text>\n"
                  "  </g>\n"
                  "</svg>\n");
    }
    {
        // In the multi-page frame a carriage return before a line feed goes;
        // one anywhere else stays.
        AreaTreeBuilder t;
        t.page();
        AreaId p2 = t.page();
        t.text(p2, "a\r\nb\r");
        EXPECT_EQ(*render_svg(t.tree()),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
                  "  <g id=\"page-1\">\n"
                  "  </g>\n"
                  "  <g id=\"page-2\">\n"
                  "      <text x=\"0\" y=\"12\" font-size=\"12\" fill=\"#000000\">a\n"
                  "    b\r</text>\n"
                  "  </g>\n"
                  "</svg>\n");
    }
}

TEST(SvgOutput, Escaping) {
    // All five XML special characters are replaced, and an ampersand that already starts an entity
    // is escaped again.
    EXPECT_EQ(escape_xml("&<>\"'"), "&amp;&lt;&gt;&quot;&apos;");
    EXPECT_EQ(escape_xml("&amp;"), "&amp;amp;");
    // Characters XML cannot carry become U+FFFD; tab, line feed, carriage return stay.
    EXPECT_EQ(escape_xml(std::string("a\0b\x01\x0b\x0c\x1f\t\n\r", 10)),
              "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\t\n\r");
    // Multibyte UTF-8 follows the same rule: the first two sequences become U+FFFD, the last is
    // kept byte for byte.
    EXPECT_EQ(escape_xml("\xEF\xBF\xBE\xEF\xBF\xBF\xC3\xA9"), "\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9");
}

TEST(SvgOutput, TextElements) {
    struct Case {
        const char* name;
        void (*setup)(Traits&);
        std::string expected;
    };
    // The text sits at (500, 1000) inside a block at (500, 1000), so x is 1 and y is 2 plus font
    // size 12, giving 14; with font size 10000, y is 12 and font-size 10.
    const Case cases[] = {
        {"defaults", [](Traits&) {}, "<text x=\"1\" y=\"14\" font-size=\"12\" fill=\"#000000\">Hi</text>\n"},
        {"size", [](Traits& t) { t.font_size = 10000; },
         "<text x=\"1\" y=\"12\" font-size=\"10\" fill=\"#000000\">Hi</text>\n"},
        {"transparent", [](Traits& t) { t.color = Color{0, 0, 0, 0}; }, ""},
        {"font", [](Traits& t) {
             // Each colour channel becomes two lowercase hex digits; the family is escaped,
             // Oblique is written as italic, and of the three decoration flags the first and third
             // give underline and line-through.
             t.color = Color{0x12, 0xab, 0xef, 255};
             t.font_family = "A&B";
             t.font_weight = 700;
             t.font_style = FontStyle::Oblique;
             t.text_decoration = TextDecoration{true, false, true};
         },
         "<text x=\"1\" y=\"14\" font-size=\"12\" fill=\"#12abef\" font-family=\"A&amp;B\" font-weight=\"700\" "
         "font-style=\"italic\" text-decoration=\"underline line-through\">Hi</text>\n"},
        {"plain weight and empty family", [](Traits& t) {
             // Weight 400, an empty family, normal style and no decoration add no attributes, as
             // in the defaults case.
             t.font_weight = 400;
             t.font_family = "";
             t.font_style = FontStyle::Normal;
             t.text_decoration = TextDecoration{};
         },
         "<text x=\"1\" y=\"14\" font-size=\"12\" fill=\"#000000\">Hi</text>\n"},
    };
    for (const Case& c : cases) {
        AreaTreeBuilder t;
        AreaId p = t.page();
        AreaId b = t.add(p, AreaType::Block, {500, 1000, 0, 0});
        AreaId x = t.text(b, "Hi", {500, 1000, 0, 0});
        // A colour with zero alpha draws nothing at all, as the transparent case expects an empty
        // result.
        test::change_traits(t.tree(), x, c.setup);
        // The child of a text area is never drawn.
        t.text(x, "hidden");
        // A non-empty expectation gets the two spaces of one-page indentation.
        std::string expected = c.expected.empty() ? "" : "  " + c.expected;
        EXPECT_EQ(one_page_elements(t.tree()), expected) << c.name;
    }
}

TEST(SvgOutput, BackgroundsAndBorders) {
    AreaTreeBuilder t;
    AreaId p = t.page();
    AreaId a = t.add(p, AreaType::Block, {10000, 20000, 100000, 50000});
    test::change_traits(t.tree(), a, [&](Traits& tr) {
        // The background rect carries the area's opacity and takes rx from the first corner
        // radius, 4000 giving 4; the other radii, 1 each, do not show.
        tr.background_color = Color{0xAA, 0xBB, 0xCC, 255};
        tr.opacity = 0.5;
        tr.border_radii = CornerRadii{4000, 1, 1, 1};
        // The top width of 1 draws a rect along the top edge although its style is dotted; the
        // right side is 2 wide at x 10 + 100 − 2 = 108; the bottom has width 0 and the left colour
        // alpha 0, so neither is drawn. Each border rect repeats opacity 0.5.
        tr.border_widths = Sides<Length>{1000, 2000, 0, 4000};
        tr.border_colors = Sides<Color>{Color{255, 0, 0, 255}, Color{0, 255, 0, 255}, Color{0, 0, 255, 255},
                                        Color{1, 2, 3, 0}};
        tr.border_styles = Sides<BorderStyle>{BorderStyle::Dotted, BorderStyle::Solid, BorderStyle::Solid,
                                              BorderStyle::Solid};
    });
    // Transparent background, no opacity difference, hidden side.
    AreaId b = t.add(p, AreaType::Block, {0, 0, 1000, 1000});
    test::change_traits(t.tree(), b, [&](Traits& tb) {
        // A zero-alpha background and opacity 1 add neither a rect nor an opacity attribute.
        tb.background_color = Color{0, 0, 0, 0};
        tb.opacity = 1.0;
        tb.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
        tb.border_colors = Sides<Color>{Color{}, Color{}, Color{}, Color{}};
        // Hidden and None sides draw nothing; the dashed bottom is the rect at y 0 + 1 − 1 = 0,
        // and the default Color is written as #000000.
        tb.border_styles = Sides<BorderStyle>{BorderStyle::Hidden, BorderStyle::None, BorderStyle::Dashed,
                                              BorderStyle::Hidden};
    });
    EXPECT_EQ(one_page_elements(t.tree()),
              "  <rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" fill=\"#aabbcc\" opacity=\"0.5\" rx=\"4\" />\n"
              "  <rect x=\"10\" y=\"20\" width=\"100\" height=\"1\" fill=\"#ff0000\" stroke=\"none\" opacity=\"0.5\" />\n"
              "  <rect x=\"108\" y=\"20\" width=\"2\" height=\"50\" fill=\"#00ff00\" stroke=\"none\" opacity=\"0.5\" />\n"
              "  <rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#000000\" stroke=\"none\" />\n");
}

// Each side is a filled rectangle on the inside of its edge, whatever the style.
TEST(SvgOutput, EveryBorderSide) {
    AreaTreeBuilder t;
    AreaId p = t.page();
    AreaId a = t.add(p, AreaType::Block, {10000, 20000, 100000, 50000});
    test::change_traits(t.tree(), a, [&](Traits& tr) {
        // Sides come out in the order top, right, bottom, left; the bottom, 3 wide, sits at y 20 +
        // 50 − 3 = 67; the left colour's alpha of 128 is not written, as the rect gets no opacity
        // attribute.
        tr.border_widths = Sides<Length>{1000, 2000, 3000, 4000};
        tr.border_colors = Sides<Color>{Color{1, 0, 0, 255}, Color{0, 2, 0, 255}, Color{0, 0, 3, 255},
                                        Color{4, 4, 4, 128}};
        tr.border_styles = Sides<BorderStyle>{BorderStyle::Dashed, BorderStyle::Dotted, BorderStyle::Double,
                                              BorderStyle::Groove};
    });
    EXPECT_EQ(one_page_elements(t.tree()),
              "  <rect x=\"10\" y=\"20\" width=\"100\" height=\"1\" fill=\"#010000\" stroke=\"none\" />\n"
              "  <rect x=\"108\" y=\"20\" width=\"2\" height=\"50\" fill=\"#000200\" stroke=\"none\" />\n"
              "  <rect x=\"10\" y=\"67\" width=\"100\" height=\"3\" fill=\"#000003\" stroke=\"none\" />\n"
              "  <rect x=\"10\" y=\"20\" width=\"4\" height=\"50\" fill=\"#040404\" stroke=\"none\" />\n");
}

TEST(SvgOutput, RulesAndLeaders) {
    struct Case {
        const char* pattern;
        const char* style;
        std::optional<Length> thickness;
        std::string expected;
    };
    // Dashed adds a 5,5 dash array, dotted 2,2, and double draws one plain line as wide as the
    // thickness; a "dots" pattern draws nothing, not even the children.
    const Case cases[] = {
        {"rule", nullptr, std::nullopt,
         "  <line x1=\"0\" y1=\"6\" x2=\"100\" y2=\"6\" stroke=\"#000000\" stroke-width=\"0.5\" />\n"},
        {"rule", "dashed", std::nullopt,
         "  <line x1=\"0\" y1=\"6\" x2=\"100\" y2=\"6\" stroke=\"#000000\" stroke-width=\"0.5\" "
         "stroke-dasharray=\"5,5\" />\n"},
        // Each half truncated on its own: 1500 + 4499.
        {"rule", "dotted", 3001,
         "  <line x1=\"0\" y1=\"5.999\" x2=\"100\" y2=\"5.999\" stroke=\"#000000\" stroke-width=\"3.001\" "
         "stroke-dasharray=\"2,2\" />\n"},
        {"rule", "double", 1000,
         "  <line x1=\"0\" y1=\"6\" x2=\"100\" y2=\"6\" stroke=\"#000000\" stroke-width=\"1\" />\n"},
        {"dots", nullptr, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // A text area with a leader pattern is drawn exactly like a leader, and neither the text
        // "...." nor the child appears.
        for (AreaType kind : {AreaType::Leader, AreaType::Text}) {
            AreaTreeBuilder t;
            AreaId p = t.page();
            // The area is 100 by 12, so the rule runs its full width at mid-height, y 6, with
            // stroke width 0.5 when no thickness is set.
            AreaId l = t.add(p, kind, {0, 0, 100000, 12000}, {}, test::NewContent::text("...."));
            test::change_traits(t.tree(), l, [&](Traits& tr) {
                tr.leader_pattern = c.pattern;
                // rule_style is set only when the case names one; otherwise the area keeps its
                // default.
                if (c.style) tr.rule_style = c.style;
                tr.rule_thickness = c.thickness;
            });
            t.text(l, "child");
            EXPECT_EQ(one_page_elements(t.tree()), c.expected) << c.pattern << (c.style ? c.style : "");
        }
    }
    // A leader without a pattern draws its children.
    AreaTreeBuilder t;
    AreaId p = t.page();
    // Without a pattern the leader's child is drawn at its offset: x 1 from 1000, y 0 plus font
    // size 12.
    AreaId l = t.add(p, AreaType::Leader, {1000, 0, 0, 0});
    t.text(l, ".");
    EXPECT_EQ(one_page_elements(t.tree()), "  <text x=\"1\" y=\"12\" font-size=\"12\" fill=\"#000000\">.</text>\n");
}

TEST(SvgOutput, ClipsNestAroundChildren) {
    AreaTreeBuilder t;
    AreaId p = t.page();
    // The Hidden container gets a group clipped by a path whose id is built from its x and y, so x
    // −0.5 gives "clip--0.5-1".
    AreaId outer = t.add(p, AreaType::Container, {-500, 1000, 2000, 3000});
    test::change_traits(t.tree(), outer, [](Traits& tr) { tr.overflow = Overflow::Hidden; });
    // The text's x of 500 is added to the container's −500, giving 0; its 10 by 10 size shows as
    // 0.01 in the clip rect, and Scroll clips just like Hidden.
    AreaId inner = t.text(outer, "x", {500, 0, 10, 10});
    test::change_traits(t.tree(), inner, [](Traits& tr) { tr.overflow = Overflow::Scroll; });
    // Each group closes after its children, innermost first; the text y is 1 plus the font size,
    // 13.
    EXPECT_EQ(one_page_elements(t.tree()),
              "  <g clip-path=\"url(#clip--0.5-1)\"><defs><clipPath id=\"clip--0.5-1\"><rect x=\"-0.5\" y=\"1\" "
              "width=\"2\" height=\"3\"/></clipPath></defs>\n"
              "  <g clip-path=\"url(#clip-0-1)\"><defs><clipPath id=\"clip-0-1\"><rect x=\"0\" y=\"1\" "
              "width=\"0.01\" height=\"0.01\"/></clipPath></defs>\n"
              "  <text x=\"0\" y=\"13\" font-size=\"12\" fill=\"#000000\">x</text>\n"
              "  </g>\n"
              "  </g>\n");
}

// A 1x1 grey PNG.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x7E, 0x9B,
    0x55, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x01, 0x48, 0xAF, 0xA4, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
    0x42, 0x60, 0x82};

TEST(SvgOutput, ImagesAsDataUris) {
    AreaTreeBuilder t;
    AreaId p = t.page();
    // Both images become image elements whose href is a data URI with the PNG bytes in base64.
    t.add(p, AreaType::Image, {1000, 2000, 3000, 4000}, {}, test::NewContent::image(kPng));
    AreaId second = t.add(p, AreaType::Image, {0, 0, 1000, 1000}, {}, test::NewContent::image(kPng));
    // Unlike a text area's children, an image's children are drawn, after the image.
    t.text(second, "under");
    std::string uri = "data:image/png;base64,";
    append_base64(uri, kPng);
    EXPECT_EQ(one_page_elements(t.tree()),
              "  <image x=\"1\" y=\"2\" width=\"3\" height=\"4\" href=\"" + uri + "\" />\n"
              "  <image x=\"0\" y=\"0\" width=\"1\" height=\"1\" href=\"" + uri + "\" />\n"
              "  <text x=\"0\" y=\"12\" font-size=\"12\" fill=\"#000000\">under</text>\n");

    // A GIF fails the whole rendering, even off every page.
    AreaTreeBuilder g;
    g.page();
    // The image hangs under no page, yet its unsupported bytes still end render_svg with an error.
    g.add(std::nullopt, AreaType::Image, {}, {}, test::NewContent::image({'G', 'I', 'F', '8', '9', 'a', 0, 0}));
    Result<std::string> svg = render_svg(g.tree());
    ASSERT_FALSE(svg);
    EXPECT_EQ(fmt_conversion_error(svg.error()), "Unknown image format");
}

TEST(SvgOutput, Base64) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [in, out] : cases) {
        std::string s;
        // The bytes are passed as a span over the string, so the empty case passes a zero-length
        // span.
        append_base64(s, std::span(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()));
        EXPECT_EQ(s, out);
    }
}

// Outside readers must accept what we write.
TEST(SvgOutput, OutsideReadersAcceptTheOutput) {
    // Both outside programs are required by REQUIRE_TOOL before anything runs.
    REQUIRE_TOOL("xmllint");
    REQUIRE_TOOL("rsvg-convert");
    // One page and three pages cover both frames, without and with page groups.
    for (int pages : {1, 3}) {
        AreaTreeBuilder t;
        for (int i = 0; i < pages; ++i) {
            AreaId p = t.page();
            AreaId b = t.add(p, AreaType::Block, {10000, 10000, 100000, 20000});
            test::change_traits(t.tree(), b, [](Traits& tr) { tr.background_color = Color{200, 200, 255, 255}; });
            // Each change_traits call sets one field on the same area's traits: first the colour,
            // then overflow.
            test::change_traits(t.tree(), b, [](Traits& tr) { tr.overflow = Overflow::Hidden; });
            // All 15 bytes, the NUL and the control byte included, so valid XML depends on
            // escape_xml replacing them and escaping & and <.
            t.text(b, std::string("nul\0 & <tag> \x01", 15));
            t.add(p, AreaType::Image, {0, 0, 5000, 5000}, {}, test::NewContent::image(kPng));
        }
        Result<std::string> svg = render_svg(t.tree());
        ASSERT_TRUE(svg);
        test::TempFolder folder;
        // Paths are shell-quoted because they go into command lines; 2>&1 below puts error text
        // into the captured output.
        const std::string path = test::shell_quote(folder.write("out.svg", *svg));
        const std::string png = test::shell_quote(folder.path("out.png"));
        const test::CommandResult lint = test::run_command("xmllint --noout " + path + " 2>&1");
        // On failure the message shows xmllint's report followed by the SVG itself.
        EXPECT_EQ(lint.exit_code, 0) << lint.output << *svg;
        const test::CommandResult drawn = test::run_command("rsvg-convert -o " + png + " " + path + " 2>&1");
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
    }
}

}  // namespace
}  // namespace korvo
