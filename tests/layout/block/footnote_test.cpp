/*
 * Tests footnote layout by laying out small documents and reading the areas that land below the
 * page's body region. The footnote helper wraps inline text and body markup in one footnote
 * element. bottom_of_page returns the descriptions that follow the RegionBody entry among the
 * first page's children, which is where the separator and footnote bodies sit. Expected values are
 * in thousandths of a point: the body region spans 72000 to 769890, bodies stack upward from
 * 769890, and the 1000-high separator starts 7000 above the first body. Other cases cover missing
 * parts, nesting, floats, columns and footnotes that no page receives.
 */
#include <gtest/gtest.h>

#include "layout/block/block.hpp"
#include "layout/block/footnote.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Both arguments are spliced in as raw markup, so body_blocks may hold any number of blocks or
// none, and inline_text may itself contain elements.
std::string footnote(std::string_view inline_text, std::string_view body_blocks) {
    return "<fo:footnote><fo:inline>" + std::string(inline_text) + "</fo:inline><fo:footnote-body>" +
           std::string(body_blocks) + "</fo:footnote-body></fo:footnote>";
}

// The page's children after the body region: separator and footnote bodies.
Lines bottom_of_page(const AreaTree& areas) {
    Lines all = describe_children(areas, pages(areas).at(0));
    Lines out;
    bool after_body = false;
    // The flag is set after the push, so the RegionBody line itself is left out; a page with no
    // RegionBody child gives an empty list.
    for (const std::string& s : all) {
        if (after_body) out.push_back(s);
        if (s.starts_with("RegionBody")) after_body = true;
    }
    return out;
}

TEST(Footnote, BodyEndsAtTheBottomOfTheBodyRegionBelowTheSeparator) {
    AreaTree areas = lay_out(document(page(flow("<fo:block>x" + footnote("1", "<fo:block>note</fo:block>") + "</fo:block>"))));
    // 757890 + 12000 = 769890, the bottom of the body region; the separator's top, 750890, is 7000
    // above the body, and its width 150425 is a third of the 451276 region width, truncated.
    EXPECT_EQ(bottom_of_page(areas),
              (Lines{"FootnoteSeparator 72000,750890 150425x1000", "FootnoteBody 72000,757890 451276x12000"}));
    AreaId page_area = pages(areas).at(0);
    AreaId sep = child_of_kind(areas, page_area, AreaType::FootnoteSeparator);
    const Traits& t = areas.traits(sep);
    // Only the first entry carries the 1000-wide solid rule; the other three have zero width and
    // no style.
    EXPECT_EQ(t.border_widths, (Sides<Length>{1000, 0, 0, 0}));
    EXPECT_EQ(t.border_styles,
              (Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::None, BorderStyle::None, BorderStyle::None}));
    EXPECT_EQ(t.border_colors, (Sides<Color>{{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}));
    EXPECT_FALSE(t.color.has_value());
    AreaId body = child_of_kind(areas, page_area, AreaType::FootnoteBody);
    EXPECT_EQ(describe_children(areas, body), (Lines{"Block 0,0 451276x12000"}));
    // The body area keeps default traits; the only non-default values are on its child block.
    EXPECT_EQ(areas.traits(body), Traits{});
}

TEST(Footnote, BodiesStackInLayoutOrder) {
    std::string blocks = "<fo:block>" + footnote("1", "<fo:block>a</fo:block><fo:block>b</fo:block>") + "</fo:block>" +
                         "<fo:block>" + footnote("2", "<fo:block font-size=\"10pt\">c</fo:block>") + "</fo:block>";
    // Bodies keep document order: the first footnote's two blocks (24000) sit above the 10pt block
    // (10000), and the separator is at 769890 - 41000 = 728890.
    AreaTree areas = lay_out(document(page(flow(blocks))));
    // total = 7000 + 24000 + 10000
    EXPECT_EQ(bottom_of_page(areas), (Lines{"FootnoteSeparator 72000,728890 150425x1000",
                                            "FootnoteBody 72000,735890 451276x24000",
                                            "FootnoteBody 72000,759890 451276x10000"}));
}

TEST(Footnote, BodyWithoutBlocksIs10High) {
    // A body with only inline content still gets a 10000-high area, so the separator lands at
    // 769890 - 10000 - 7000 = 752890.
    AreaTree areas = lay_out(document(page(flow("<fo:block>" + footnote("1", "<fo:inline>i</fo:inline>") + "</fo:block>"))));
    EXPECT_EQ(bottom_of_page(areas), (Lines{"FootnoteSeparator 72000,752890 150425x1000",
                                            "FootnoteBody 72000,759890 451276x10000"}));
}

TEST(Footnote, InlineIsAPieceOfTheBlockAtTheIndent) {
    AreaTree areas = lay_out(document(page(flow(
        R"(<fo:block text-indent="4pt" color="red" text-align="center"><fo:footnote><fo:inline color="blue">1</fo:inline><fo:footnote-body><fo:block/></fo:footnote-body></fo:footnote>x</fo:block>)"))));
    AreaId block = area_children(areas, body_region(areas)).at(0);
    // The footnote's inline becomes the first piece, shifted 4000 by text-indent and narrowed to
    // 451276 - 4000 = 447276; the following text x is a separate piece, also at y 0.
    EXPECT_EQ(describe_children(areas, block), (Lines{"Text 4000,0 447276x12000 '1'", "Text 0,0 451276x12000 'x'"}));
    const Traits& mark = areas.traits(area_children(areas, block)[0]);
    // Color comes from the footnote's own inline, replacing the block's red.
    EXPECT_EQ(mark.color, (Color{0, 0, 255, 255}));
    EXPECT_EQ(mark.text_align, TextAlign::Center);  // the block's traits, not the piece alignment rule
}

TEST(Footnote, LastInlineAndLastBodyAreUsedAndEitherMayBeMissing) {
    struct Case {
        const char* content;
        Lines pieces;
        Lines bottom;
    } cases[] = {
        {"<fo:footnote><fo:inline>only</fo:inline></fo:footnote>", {"Text 0,0 451276x12000 'only'"}, {}},
        {"<fo:footnote><fo:footnote-body><fo:block/></fo:footnote-body></fo:footnote>",
         {},
         {"FootnoteSeparator 72000,750890 150425x1000", "FootnoteBody 72000,757890 451276x12000"}},
        {"<fo:footnote><fo:inline>a</fo:inline><fo:inline>b</fo:inline>"
         "<fo:footnote-body><fo:block/></fo:footnote-body><fo:footnote-body><fo:block/><fo:block/></fo:footnote-body>"
         "</fo:footnote>",
         {"Text 0,0 451276x12000 'b'"},
         {"FootnoteSeparator 72000,738890 150425x1000", "FootnoteBody 72000,745890 451276x24000"}},
        {"<fo:footnote/>", {}, {}},
    };
    // Only the last inline and the last footnote-body are used. In the third case 'b' is the only
    // piece, and the two-block body (24000) puts the separator at 769890 - 24000 - 7000 = 738890.
    // A footnote without a body leaves no separator, and one without an inline adds no piece.
    for (const Case& c : cases) {
        AreaTree areas = lay_out(document(page(flow("<fo:block>" + std::string(c.content) + "</fo:block>"))));
        AreaId block = area_children(areas, body_region(areas)).at(0);
        EXPECT_EQ(describe_children(areas, block), c.pieces) << c.content;
        EXPECT_EQ(bottom_of_page(areas), c.bottom) << c.content;
    }
}

TEST(Footnote, StaticContentFootnotesComeFirst) {
    std::string seq = page(
        "<fo:static-content flow-name=\"xsl-region-before\"><fo:block>" + footnote("s", "<fo:block font-size=\"5pt\">S</fo:block>") +
        "</fo:block></fo:static-content>" + flow("<fo:block>" + footnote("f", "<fo:block>F</fo:block>") + "</fo:block>"));
    AreaTree areas = lay_out(document(seq));
    // The static-content footnote (5pt, 5000 high) is stacked above the flow's, so the separator
    // is at 769890 - 17000 - 7000 = 745890.
    EXPECT_EQ(bottom_of_page(areas), (Lines{"FootnoteSeparator 72000,745890 150425x1000",
                                            "FootnoteBody 72000,752890 451276x5000",
                                            "FootnoteBody 72000,757890 451276x12000"}));
}

TEST(Footnote, FootnotesInFloatsAndColumnsReachThePage) {
    for (const char* flow_attributes : {"", "column-count=\"2\""}) {
        std::string blocks = "<fo:float float=\"left\"><fo:block>" + footnote("1", "<fo:block/>") + "</fo:block></fo:float>" +
                             "<fo:block>" + footnote("2", "<fo:block/>") + "</fo:block>";
        AreaTree areas = lay_out(document(page(flow(blocks, flow_attributes))));
        // The expected size adds one for the separator line.
        std::size_t bodies = std::string_view(flow_attributes).empty() ? 2 : 1;  // columns drop floats
        EXPECT_EQ(bottom_of_page(areas).size(), bodies + 1) << flow_attributes;
    }
}

TEST(Footnote, PageWithoutFootnotesHasNoSeparator) {
    AreaTree areas = lay_out(document(page(flow("<fo:block>x</fo:block>"))));
    EXPECT_EQ(bottom_of_page(areas), Lines{});
}

TEST(Footnote, FootnoteOutsideEveryPageStaysUnplaced) {
    AreaTree areas = lay_out(document(flow("<fo:block>" + footnote("1", "<fo:block/>") + "</fo:block>")));
    EXPECT_TRUE(pages(areas).empty());
    std::size_t bodies = 0;
    // Without a page-sequence there is no page. The footnote body is still built but has no
    // parent, no separator is made, and areas.footnotes stays empty.
    for (const Area& a : areas.areas) {
        EXPECT_NE(a.kind, AreaType::FootnoteSeparator);
        if (a.kind == AreaType::FootnoteBody) {
            ++bodies;
            EXPECT_FALSE(a.parent.has_value());
        }
    }
    EXPECT_EQ(bodies, 1u);
    EXPECT_TRUE(areas.footnotes.empty());
}

TEST(Footnote, FootnotesInsideFootnoteBodiesAreLaidOutButNeverPlaced) {
    // Each level nests block > footnote > footnote-body > block.
    constexpr int kDepth = 20000;
    std::string nested;
    for (int i = 0; i < kDepth; ++i) nested += "<fo:block><fo:footnote><fo:inline>n</fo:inline><fo:footnote-body>";
    nested += "<fo:block>x</fo:block>";
    for (int i = 0; i < kDepth; ++i) nested += "</fo:footnote-body></fo:footnote></fo:block>";
    // The nesting is kDepth levels deep, 20000 in all, and must still lay out.
    AreaTree areas = lay_out(document(page(flow(nested))));
    // Only the outermost footnote is on the page; its body holds one block.
    Lines bottom = bottom_of_page(areas);
    EXPECT_EQ(bottom, (Lines{"FootnoteSeparator 72000,750890 150425x1000", "FootnoteBody 72000,757890 451276x12000"}));
    std::size_t bodies = 0;
    for (const Area& a : areas.areas)
        if (a.kind == AreaType::FootnoteBody) ++bodies;
    // Every level builds one footnote body area, so the count equals kDepth, yet only the
    // outermost one is placed on the page.
    EXPECT_EQ(bodies, static_cast<std::size_t>(kDepth));
}

TEST(Footnote, MissingBlockAreaFails) {
    auto tree = parse_fo_document(document(page(flow(
        "<fo:block>" + footnote("1", "<fo:block/>") + "</fo:block>"))));
    ASSERT_TRUE(tree.has_value());
    // A fresh AreaTree holds no areas, so the parent area 3 passed below cannot be found, and
    // layout_footnote returns an error instead of building anything.
    AreaTree areas;
    IdRegistry registry;
    // Node 4 is the footnote; no area exists yet.
    auto r = layout_footnote(*tree, 4, areas, 3, 3, 1000, 1000, kUnsetStyle, 0, registry);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(fmt_conversion_error(r.error()), "Parent area 3 does not exist");
}

}  // namespace
}  // namespace korvo
