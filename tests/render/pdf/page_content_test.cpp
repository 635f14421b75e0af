// The walk over a page's areas: what each area draws, in which order, and
// the links it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pdf/page_content.hpp"
#include "support/hand_built_areas.hpp"

namespace korvo {
namespace {

using test::AreaTreeBuilder;

// Colors are RGBA with alpha last. In these tests an alpha of zero stops a background, a text or a
// rule from being drawn. Any other alpha draws, and only the RGB part is written.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kTransparent{0, 0, 0, 0};
// Height in millipoints of the default page from b.page(), which is 841.890 pt. Expected y values
// below are this height minus the area's lower edge, e.g. 841890 − (72000 + 12000) = 757890,
// written 757.890.
constexpr Length kPageHeight = 841890;

// Everything one walk produces: the content stream text and the link annotations, in the order the
// walk met them.
struct Drawn {
    std::string content;
    std::vector<PdfLink> links;
};

// Walks the page with zero offsets and uses the page area's own height to turn downward tree y
// into upward PDF y. The tables default to empty, so no image or graphics state is named and text
// is written with /F1. A failed walk fails the test but still returns whatever was written.
Drawn draw_page(const AreaTree& tree, AreaId page, const AreaIndexTable& images = {},
                const AreaIndexTable& gstates = {}, const FontIndexByFamily& fonts = {}) {
    PdfPage p;
    auto r = write_area_content(tree, page, p, 0, 0, tree[page].height, images, gstates, fonts);
    // r.error() is only read when r holds no value; on success the streamed message is empty.
    EXPECT_TRUE(r.has_value()) << (r ? "" : fmt_conversion_error(r.error()));
    return {p.content, p.links};
}

Traits background(Color c) {
    Traits t;
    t.background_color = c;
    return t;
}

// Each side is 1 pt, solid and black. Each side then appears in the content as its own
// kBorderGroup, stroke and kDashReset.
Traits solid_borders() {
    Traits t;
    t.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    t.border_colors = Sides<Color>{kBlack, kBlack, kBlack, kBlack};
    t.border_styles = Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid};
    return t;
}

// Stroke color, line width in points and an empty dash array, restated before each border stroke;
// kDashReset follows every stroke.
const std::string kBorderGroup = "0.000 0.000 0.000 RG\n1.000 w\n[] 0.000 d\n";
const std::string kDashReset = "[] 0.000 d\n";

// The four solid 1 pt borders of a 10 pt square whose lower-left corner is (x, y) in points.
std::string square_borders(const std::string& left, const std::string& bottom, const std::string& right,
                           const std::string& top) {
    // Strokes run top, right, bottom, left, each along an outer edge of the square: the top goes
    // from (left, top) to (right, top).
    return kBorderGroup + left + " " + top + " m " + right + " " + top + " l S\n" + kDashReset + kBorderGroup +
           right + " " + bottom + " m " + right + " " + top + " l S\n" + kDashReset + kBorderGroup + left + " " +
           bottom + " m " + right + " " + bottom + " l S\n" + kDashReset + kBorderGroup + left + " " + bottom +
           " m " + left + " " + top + " l S\n" + kDashReset;
}

TEST(PageContent, AreasWithoutDrawableTraitsDrawNothing) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    b[page].x = 5000;
    b.set_traits(page, background(kRed));  // the page itself is never drawn
    b.add(page, AreaType::Block, {0, 0, 100000, 12000});
    // What layout gives an element that specifies nothing.
    Traits unstyled;
    unstyled.color = kBlack;
    unstyled.background_color = kTransparent;
    unstyled.font_family = "serif";
    unstyled.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    unstyled.border_colors = Sides<Color>{kBlack, kBlack, kBlack, kBlack};
    // Widths and colors are set but the styles are default-constructed, and the walk draws no
    // border for them. The transparent background is skipped too, so the content stays empty.
    unstyled.border_styles = Sides<BorderStyle>{};
    unstyled.link_destination = "#nowhere";  // blocks make no links
    b.add(page, AreaType::Block, {0, 12000, 100000, 12000}, unstyled);
    const Drawn d = draw_page(b.tree(), page);
    EXPECT_EQ(d.content, "");
    EXPECT_TRUE(d.links.empty());
}

TEST(PageContent, BackgroundsInPageCoordinates) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    b.add(page, AreaType::Block, {72000, 72000, 450000, 12000}, background(kRed));
    // The outer block has no traits and draws nothing, but its origin is added to its child's: x =
    // 10000 + 5000 = 15000 and y = 841890 − (20000 + 5000 + 2000) = 814890.
    const AreaId outer = b.add(page, AreaType::Block, {10000, 20000, 50000, 50000});
    b.add(outer, AreaType::Block, {5000, 5000, 1000, 2000}, background(Color{0, 0, 255, 128}));
    b.add(page, AreaType::Block, {0, 0, 1000, 1000}, background(kTransparent));
    EXPECT_EQ(draw_page(b.tree(), page).content,
              "1.000 0.000 0.000 rg\n72.000 757.890 450.000 12.000 re f\n"
              "0.000 0.000 1.000 rg\n15.000 814.890 1.000 2.000 re f\n");
}

TEST(PageContent, RoundedBackgroundAndBorders) {
    AreaTreeBuilder b;
    const AreaId page = b.page(100000, 100000);
    Traits t = solid_borders();
    t.background_color = kRed;
    t.border_radii = CornerRadii{2000, 2000, 2000, 2000};
    b.add(page, AreaType::Block, {10000, 80000, 10000, 10000}, t);
    // On the 100 pt page the block's lower edge is 100000 − (80000 + 10000) = 10000, so its box
    // spans 10 to 20 pt on both axes. Each straight side stops 2 pt short of a corner. Each corner
    // is one cubic whose control points sit 1.105 pt (about 0.5523 × the 2 pt radius) from its
    // ends, e.g. 18 + 1.105 = 19.105.
    const std::string path =
        "12.000 10.000 m 18.000 10.000 l 19.105 10.000 20.000 10.895 20.000 12.000 c "
        "20.000 18.000 l 20.000 19.105 19.105 20.000 18.000 20.000 c "
        "12.000 20.000 l 10.895 20.000 10.000 19.105 10.000 18.000 c "
        "10.000 12.000 l 10.000 10.895 10.895 10.000 12.000 10.000 c ";
    // With radii, the background fills that path and the borders stroke the same closed path once,
    // under a single border group, instead of as four sides.
    EXPECT_EQ(draw_page(b.tree(), page).content,
              "1.000 0.000 0.000 rg\n" + path + "f\n" + kBorderGroup + path + "S\n" + kDashReset);
}

TEST(PageContent, ClipEnclosesTheAreaAndItsDescendants) {
    AreaTreeBuilder b;
    const AreaId page = b.page(100000, 100000);
    Traits t = solid_borders();
    t.background_color = kRed;
    t.overflow = Overflow::Hidden;
    // Hidden overflow opens q and clips to the area box before the area's own background and
    // borders, and its Q comes only after the last descendant.
    const AreaId clipped = b.add(page, AreaType::Block, {10000, 80000, 10000, 10000}, t);
    // The child origin is (10000 + 1000, 80000 + 1000) with height 3000, which gives y = 100000 −
    // 84000 = 16000.
    b.add(clipped, AreaType::Block, {1000, 1000, 2000, 3000}, background(kBlack));
    Traits scroll;
    scroll.overflow = Overflow::Scroll;
    // Scroll clips like Hidden; with nothing inside, its q, clip and Q are still written.
    b.add(page, AreaType::Block, {0, 0, 5000, 5000}, scroll);
    Traits visible;
    visible.overflow = Overflow::Auto;  // auto does not clip
    b.add(page, AreaType::Block, {0, 0, 5000, 5000}, visible);
    b.add(page, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));

    EXPECT_EQ(draw_page(b.tree(), page).content,
              "q\n10.000 10.000 10.000 10.000 re W n\n"
              "1.000 0.000 0.000 rg\n10.000 10.000 10.000 10.000 re f\n" +
                  square_borders("10.000", "10.000", "20.000", "20.000") +
                  "0.000 0.000 0.000 rg\n11.000 16.000 2.000 3.000 re f\n"
                  "Q\n"
                  "q\n0.000 95.000 5.000 5.000 re W n\nQ\n"
                  "1.000 0.000 0.000 rg\n0.000 99.000 1.000 1.000 re f\n");
}

TEST(PageContent, OpacityStateWrapsBackgroundAndBorders) {
    AreaTreeBuilder b;
    const AreaId page = b.page(100000, 100000);
    Traits t = solid_borders();
    t.background_color = kRed;
    const AreaId faded = b.add(page, AreaType::Block, {10000, 80000, 10000, 10000}, t);
    const AreaId clear = b.add(page, AreaType::Block, {0, 0, 1000, 1000}, background(kTransparent));
    b.add(page, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));
    // Index 1 is written as /GS1. The background and the borders each get their own q, gs, Q
    // wrapper. The clear area draws nothing and writes no wrapper, and the last area, having no
    // entry, draws without one.
    const AreaIndexTable gstates{{faded, 1}, {clear, 0}};
    EXPECT_EQ(draw_page(b.tree(), page, {}, gstates).content,
              "q\n/GS1 gs\n1.000 0.000 0.000 rg\n10.000 10.000 10.000 10.000 re f\nQ\n"
              "q\n/GS1 gs\n" +
                  square_borders("10.000", "10.000", "20.000", "20.000") +
                  "Q\n"
                  "1.000 0.000 0.000 rg\n0.000 99.000 1.000 1.000 re f\n");
}

TEST(PageContent, TextObjects) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    Traits plain;
    plain.letter_spacing = 500;
    // A word spacing of 0 equals the starting value, so no Tw is written.
    plain.word_spacing = 0;
    plain.font_family = "Helvetica";  // no embedded fonts: the standard font
    // The text baseline is the area top less the font size: 841890 − 100000 − 12000 = 729890,
    // written "72 729.89" without trailing zeros. The 15000 height plays no part, and the
    // parentheses in the text are escaped with backslashes.
    b.text(page, "Hi (there)", {72000, 100000, 100000, 15000}, plain);
    Traits big;
    big.font_size = 20500;
    big.color = kRed;
    // 20500 millipoints gives "20.5 Tf" and y = 841.89 − 20.5 = 821.39. Its Tc 0.0000 undoes the
    // 0.5 pt letter spacing left by the previous text.
    const AreaId with_child = b.text(page, "x", {0, 0, 1000, 1000}, big);
    b.add(with_child, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));  // never visited
    Traits linked;
    linked.link_destination = "#top";
    b.add(page, AreaType::Text, {0, 0, 1000, 1000}, linked);  // no text: no link either
    // Both texts are written with /F1 even though only "serif" is in the font table.
    EXPECT_EQ(draw_page(b.tree(), page, {}, {}, FontIndexByFamily{{"serif", 0}}).content,
              "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n0.5000 Tc\n72 729.89 Td\n(Hi \\(there\\)) Tj\nET\n"
              "1.000 0.000 0.000 rg\nBT\n/F1 20.5 Tf\n0.0000 Tc\n0 821.39 Td\n(x) Tj\nET\n");
}

TEST(PageContent, SpacingOfOneTextDoesNotCarryOverToTheNext) {
    AreaTreeBuilder b;
    const AreaId page = b.page(100000, 100000);
    auto text = [&](AreaId parent, std::optional<Length> letter, std::optional<Length> word, const char* s) {
        Traits t;
        t.letter_spacing = letter;
        t.word_spacing = word;
        t.color = kBlack;
        b.add(parent, AreaType::Text, {0, 0, 1000, 1000}, t, test::NewContent::text(s));
    };
    text(page, 500, 1000, "a");
    text(page, std::nullopt, std::nullopt, "b");  // both reset
    text(page, 0, std::nullopt, "c");             // nothing left to reset
    text(page, 0, 2000, "d");
    Traits clip;
    clip.overflow = Overflow::Hidden;
    const AreaId clipped = b.add(page, AreaType::Block, {0, 0, 1000, 1000}, clip);
    text(clipped, 300, std::nullopt, "e");  // its own "Tc" and "Tw" end with the clip's "Q"
    text(page, std::nullopt, std::nullopt, "f");
    Traits transparent;
    transparent.color = kTransparent;
    transparent.letter_spacing = 700;
    b.text(page, "g", {0, 0, 1000, 1000}, transparent);  // not drawn
    text(page, std::nullopt, std::nullopt, "h");

    // Every object has 12 pt type at the top of the 100 pt page, so Td is always 100 − 12 = 88;
    // spacing holds only the operators that object writes.
    auto object = [](const std::string& spacing, const char* s) {
        return "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n" + spacing + "0 88 Td\n(" + s + ") Tj\nET\n";
    };
    // Trace: a sets 0.5 and 1.0, and b resets both to 0. c changes nothing, and d sets only Tw 2.
    // e sets Tc 0.3 and resets Tw from 2 to 0. The clip's Q restores Tc 0 and Tw 2, so f writes
    // only Tw 0. g is not drawn and its 700 changes nothing, so h writes no spacing.
    EXPECT_EQ(draw_page(b.tree(), page).content,
              object("0.5000 Tc\n1.0000 Tw\n", "a") + object("0.0000 Tc\n0.0000 Tw\n", "b") + object("", "c") +
                  object("2.0000 Tw\n", "d") + "q\n0.000 99.000 1.000 1.000 re W n\n" +
                  object("0.3000 Tc\n0.0000 Tw\n", "e") + "Q\n" + object("0.0000 Tw\n", "f") + object("", "h"));
}

TEST(PageContent, TextLinksSpanFromBaselineToTop) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    Traits t;
    t.link_destination = "https://example.org/a";
    // The link rect runs from the baseline to the area top. x goes from 72 to 72 + 100, and y from
    // 841.89 − 100 − 12 = 729.89 to 841.89 − 100 = 741.89. The 30 pt height is ignored.
    b.text(page, "web", {72000, 100000, 100000, 30000}, t);
    t.link_destination = "chapter-2";
    t.color = kTransparent;  // no text drawn, the link stays
    b.text(page, "hidden", {0, 200000, 50000, 12000}, t);
    const Drawn d = draw_page(b.tree(), page);
    EXPECT_EQ(d.content, "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n72 729.89 Td\n(web) Tj\nET\n");
    ASSERT_EQ(d.links.size(), 2u);
    EXPECT_EQ(d.links[0].target, LinkTarget{LinkTarget::External{"https://example.org/a"}});
    EXPECT_EQ(d.links[0].rect, (std::array<double, 4>{72, 729.89, 172, 741.89}));
    EXPECT_EQ(d.links[1].target, LinkTarget{LinkTarget::Internal{"chapter-2"}});
    // The same rule holds for the undrawn text: y from 841.89 − 200 − 12 = 629.89 up to 641.89,
    // and x from 0 to 50.
    EXPECT_EQ(d.links[1].rect, (std::array<double, 4>{0, 629.89, 50, 641.89}));
}

TEST(PageContent, LinkTargets) {
    struct Case {
        const char* destination;
        bool external;
    };
    const Case cases[] = {
        {"https://example.org", true}, {"http://x", true},   {"mailto:a@b.c", true}, {"mailto:", true},
        {"MAILTO:a@b.c", false},       {"HTTPS://x", false}, {"https:/x", false},    {"http:", false},
        {"ftp://x", false},            {"#id", false},       {"", false},            {" https://x", false},
    };
    for (const Case& c : cases) {
        const LinkTarget t = link_target_for(c.destination);
        if (c.external) {
            EXPECT_EQ(t, LinkTarget{LinkTarget::External{c.destination}}) << c.destination;
        } else {
            EXPECT_EQ(t, LinkTarget{LinkTarget::Internal{c.destination}}) << c.destination;
        }
    }
}

TEST(PageContent, Rules) {
    struct Case {
        const char* name;
        AreaType kind;
        std::optional<std::string> style;
        std::optional<Length> thickness;
        std::optional<Color> color;
        Length height;
        std::string expected;
    };
    // Leader at (72, 100) pt, 100 pt wide, on the A4 page.
    const Case cases[] = {
        {"default", AreaType::Leader, std::nullopt, std::nullopt, std::nullopt, 12000,
         "0.000 0.000 0.000 RG\n0.500 w\n[] 0 d\n72.000 735.640 m 172.000 735.640 l S\n"},
        {"dashed", AreaType::Leader, "dashed", std::nullopt, kBlack, 12000,
         "0.000 0.000 0.000 RG\n0.500 w\n[6 3] 0 d\n72.000 735.640 m 172.000 735.640 l S\n"},
        {"dotted red", AreaType::Leader, "dotted", 2000, kRed, 12000,
         "1.000 0.000 0.000 RG\n2.000 w\n[1 2] 0 d\n72.000 734.890 m 172.000 734.890 l S\n"},
        {"other style", AreaType::Leader, "DASHED", std::nullopt, std::nullopt, 12000,
         "0.000 0.000 0.000 RG\n0.500 w\n[] 0 d\n72.000 735.640 m 172.000 735.640 l S\n"},
        // (0 - 1001) / 2 rounds toward zero: -500.
        {"thicker than the area", AreaType::Leader, std::nullopt, 1001, std::nullopt, 0,
         "0.000 0.000 0.000 RG\n1.001 w\n[] 0 d\n72.000 741.389 m 172.000 741.389 l S\n"},
        {"odd remainder", AreaType::Leader, std::nullopt, 500, std::nullopt, 12001,
         "0.000 0.000 0.000 RG\n0.500 w\n[] 0 d\n72.000 735.640 m 172.000 735.640 l S\n"},
        {"transparent", AreaType::Leader, std::nullopt, std::nullopt, kTransparent, 12000, ""},
        {"text with the rule pattern", AreaType::Text, std::nullopt, std::nullopt, std::nullopt, 12000,
         "0.000 0.000 0.000 RG\n0.500 w\n[] 0 d\n72.000 735.640 m 172.000 735.640 l S\n"},
    };
    // The rule's y is the page height minus (area top + (height − thickness) / 2 + thickness),
    // with the division truncating. The default gives 841890 − (100000 + 5750 + 500) = 735640, and
    // dotted 2000 gives 841890 − (100000 + 5000 + 2000) = 734890. Thickness defaults to 0.5 pt and
    // color to black. "dashed" maps to [6 3] and "dotted" to [1 2]; anything else, "DASHED"
    // included, gives a solid [].
    for (const Case& c : cases) {
        AreaTreeBuilder b;
        const AreaId page = b.page();
        Traits t;
        t.leader_pattern = "rule";
        t.rule_style = c.style;
        t.rule_thickness = c.thickness;
        t.color = c.color;
        t.link_destination = "https://example.org";  // a leader with a pattern makes no link
        // A Text area with the rule pattern draws the rule and not its "...." text.
        const AreaId leader = b.add(page, c.kind, {72000, 100000, 100000, c.height}, t, test::NewContent::text("...."));
        b.add(leader, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));  // not visited
        const Drawn d = draw_page(b.tree(), page);
        EXPECT_EQ(d.content, c.expected) << c.name;
        EXPECT_TRUE(d.links.empty()) << c.name;
    }
}

TEST(PageContent, LeadersWithoutRule) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    // For the patterns "dots", "space" and "use-content", neither the leaders nor the texts draw
    // anything, and the leaders' red children are never reached.
    for (const char* pattern : {"dots", "space", "use-content"}) {
        Traits t;
        t.leader_pattern = pattern;
        const AreaId leader = b.add(page, AreaType::Leader, {0, 0, 1000, 1000}, t);
        b.add(leader, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));
        b.text(page, ".....", {0, 0, 1000, 1000}, t);
    }
    // Without a pattern a leader links and draws its children.
    Traits linked;
    linked.link_destination = "mailto:someone@example.org";
    // With no pattern, the link covers the whole area box rather than baseline to top: from 841.89
    // − 100 − 20 = 721.89 up to 741.89.
    const AreaId plain = b.add(page, AreaType::Leader, {72000, 100000, 100000, 20000}, linked);
    // The child is drawn at (72000 + 1000, 841890 − (100000 + 2000 + 4000)) = (73000, 735890).
    b.add(plain, AreaType::Block, {1000, 2000, 3000, 4000}, background(kRed));
    const Drawn d = draw_page(b.tree(), page);
    EXPECT_EQ(d.content, "1.000 0.000 0.000 rg\n73.000 735.890 3.000 4.000 re f\n");
    ASSERT_EQ(d.links.size(), 1u);
    EXPECT_EQ(d.links[0].target, LinkTarget{LinkTarget::External{"mailto:someone@example.org"}});
    EXPECT_EQ(d.links[0].rect, (std::array<double, 4>{72, 721.89, 172, 741.89}));
}

TEST(PageContent, ImagesArePlacedBeforeTheirChildren) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    // For a registered image, cm scales the unit square to 20 × 10 pt and moves it to (72, 841.89
    // − 100 − 10 = 731.89). /Im2 is then drawn from table index 2, all inside q … Q, before the
    // child.
    const AreaId shown = b.add(page, AreaType::Image, {72000, 100000, 20000, 10000});
    b.add(shown, AreaType::Block, {1000, 1000, 2000, 2000}, background(kRed));
    // This image is not in the image table, so no image is placed, but its child is still drawn.
    const AreaId unregistered = b.add(page, AreaType::Image, {0, 0, 20000, 10000});
    b.add(unregistered, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));
    EXPECT_EQ(draw_page(b.tree(), page, AreaIndexTable{{shown, 2}}).content,
              "q\n20.000 0 0 10.000 72.000 731.890 cm\n/Im2 Do\nQ\n"
              "1.000 0.000 0.000 rg\n73.000 738.890 2.000 2.000 re f\n"
              "1.000 0.000 0.000 rg\n0.000 840.890 1.000 1.000 re f\n");
}

TEST(PageContent, MillipointSumsWrapInsteadOfOverflowing) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    // Sums are kept in 32-bit millipoints and wrap: 841890 − (−2147483000) − 12000 = 2148312890,
    // which wraps by 2^32 to −2146654406, written −2146654.406.
    b.add(page, AreaType::Block, {0, -2147483000, 10000, 12000}, background(kRed));
    const AreaId far = b.add(page, AreaType::Block, {2147483647, 0, 0, 0});
    // Offsets add the same way: 2147483647 + 1 wraps to −2147483648, so x is −2147483.648.
    b.add(far, AreaType::Block, {1, 0, 1000, 1000}, background(kRed));
    EXPECT_EQ(draw_page(b.tree(), page).content,
              "1.000 0.000 0.000 rg\n0.000 -2146654.406 10.000 12.000 re f\n"
              "1.000 0.000 0.000 rg\n-2147483.648 840.890 1.000 1.000 re f\n");
}

TEST(PageContent, NestingAMillionLevelsDeep) {
    constexpr int kDepth = 1000000;
    AreaTreeBuilder b;
    // One page, a million blocks and the text make kDepth + 2 areas.
    b.tree().areas.reserve(kDepth + 2);
    const AreaId page = b.page();
    Traits clip;
    clip.overflow = Overflow::Hidden;
    AreaId parent = page;
    // Every level is a Hidden clip one millipoint to the right of its parent, so depth d sits at x
    // = d millipoints and the first clip starts at 0.001 pt.
    for (int i = 0; i < kDepth; ++i) parent = b.add(parent, AreaType::Block, {1, 0, 1000, 1000}, clip);
    b.text(parent, "deep", {0, 0, 1000, 1000});
    const std::string content = draw_page(b.tree(), page).content;
    const std::string first_clip = "q\n0.001 840.890 1.000 1.000 re W n\n";
    // At depth one million, x = 1000000 millipoints = 1000 pt, and the baseline is 841.89 − 12 =
    // 829.89.
    const std::string text = "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n1000 829.89 Td\n(deep) Tj\nET\n";
    ASSERT_EQ(content.compare(0, first_clip.size(), first_clip), 0);
    std::size_t opened = 0;
    // Each "q\n" counted is one clip opened; all of their "Q\n" closes must come together after
    // the text.
    for (std::size_t at = content.find("q\n"); at != std::string::npos; at = content.find("q\n", at + 2)) ++opened;
    EXPECT_EQ(opened, static_cast<std::size_t>(kDepth));
    const std::size_t text_at = content.find(text);
    ASSERT_NE(text_at, std::string::npos);
    std::string closes;
    for (int i = 0; i < kDepth; ++i) closes += "Q\n";
    EXPECT_EQ(content.substr(text_at + text.size()), closes);
}

TEST(PageContent, BrokenChildLists) {
    {
        // An index past the arena ends the list.
        AreaTreeBuilder b;
        const AreaId page = b.page();
        const AreaId first = b.add(page, AreaType::Block, {0, 0, 1000, 1000}, background(kRed));
        b[first].next_sibling = 99;
        EXPECT_EQ(draw_page(b.tree(), page).content, "1.000 0.000 0.000 rg\n0.000 840.890 1.000 1.000 re f\n");
        PdfPage p;
        // An id outside the arena, here 42, writes nothing and still succeeds.
        EXPECT_TRUE(write_area_content(b.tree(), 42, p, 0, 0, kPageHeight, {}, {}, {}).has_value());
        EXPECT_EQ(p.content, "");
    }
    {
        // A sibling chain that comes back on itself ends the walk with an error.
        AreaTreeBuilder b;
        const AreaId page = b.page();
        const AreaId a = b.add(page, AreaType::Block, {0, 0, 1000, 1000});
        const AreaId c = b.add(page, AreaType::Block, {0, 0, 1000, 1000});
        // Pointing c back at a makes the page's child chain revisit an area.
        b[c].next_sibling = a;
        PdfPage p;
        auto r = write_area_content(b.tree(), page, p, 0, 0, kPageHeight, {}, {}, {});
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(fmt_conversion_error(r.error()), "Area links do not form a tree");
    }
    {
        // A child that holds its own ancestor.
        AreaTreeBuilder b;
        const AreaId page = b.page();
        const AreaId a = b.add(page, AreaType::Block, {0, 0, 1000, 1000});
        // a's first child is a itself, so descending would revisit it; the walk returns an error
        // rather than running on.
        b[a].first_child = a;
        PdfPage p;
        EXPECT_FALSE(write_area_content(b.tree(), page, p, 0, 0, kPageHeight, {}, {}, {}).has_value());
    }
}

}  // namespace
}  // namespace korvo
