/*
 * Lays out page-sequences and checks that each one gives a single page. The page holds the edge
 * regions that have static content, always in the order before, after, start, end, followed by the
 * body region for the flow and then the footnote areas. Most tests go through the fixture's
 * `lay_out` and describe the children of each page. The page-number test calls
 * `layout_page_sequence` directly to watch the registry's counter.
 */
#include <gtest/gtest.h>

#include "layout/page/page_sequence.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// The same master as the "EveryRegion" case of the page master tests, so the region rectangles
// below repeat those numbers.
constexpr std::string_view kEveryRegionMaster = R"(
  <fo:simple-page-master master-name="p" page-width="600pt" page-height="800pt"
      margin-top="10pt" margin-bottom="20pt" margin-left="30pt" margin-right="40pt">
    <fo:region-body margin-top="1pt" margin-bottom="2pt" margin-left="3pt" margin-right="4pt"/>
    <fo:region-before extent="50pt"/><fo:region-after extent="60pt"/>
    <fo:region-start extent="70pt"/><fo:region-end extent="80pt"/>
  </fo:simple-page-master>)";

std::string static_content(std::string_view region, std::string_view blocks) {
    return "<fo:static-content flow-name=\"" + std::string(region) + "\">" + std::string(blocks) +
           "</fo:static-content>";
}

TEST(PageSequence, PageHoldsRegionsInFixedOrderThenFlowThenFootnotes) {
    // Static content written end, start, after, before still comes out
    // before, after, start, end.
    std::string seq = "<fo:page-sequence master-reference=\"p\">" +
                      static_content("xsl-region-end", "<fo:block>E</fo:block>") +
                      static_content("xsl-region-start", "<fo:block>S</fo:block>") +
                      static_content("xsl-region-after", "<fo:block>A</fo:block>") +
                      static_content("xsl-region-before", "<fo:block>B</fo:block>") +
                      flow("<fo:block>x<fo:footnote><fo:inline>1</fo:inline>"
                           "<fo:footnote-body><fo:block>note</fo:block></fo:footnote-body></fo:footnote></fo:block>") +
                      "</fo:page-sequence>";
    AreaTree areas = lay_out(document(seq, kEveryRegionMaster));
    auto p = pages(areas);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(describe(areas, p[0]), "Page 0,0 600000x800000");
    // The footnote body ends at the body region's bottom, 61000 + 657000 = 718000, so it starts at
    // 706000. The separator is 373000 / 3 = 124333 wide (rounded down) and sits at 706000 - 7000.
    EXPECT_EQ(describe_children(areas, p[0]), (Lines{
                                                  "RegionBefore 30000,10000 530000x50000",
                                                  "RegionAfter 30000,720000 530000x60000",
                                                  "RegionStart 30000,60000 70000x660000",
                                                  "RegionEnd 480000,60000 80000x660000",
                                                  "RegionBody 103000,61000 373000x657000",
                                                  "FootnoteSeparator 103000,699000 124333x1000",
                                                  "FootnoteBody 103000,706000 373000x12000",
                                              }));
    // Each edge region holds its own block.
    const std::vector<AreaId> kids = area_children(areas, p[0]);
    // The first four children follow the fixed region order checked above, so these texts are
    // listed in that order rather than in the order they were written.
    const char* texts[] = {"B", "A", "S", "E"};
    for (int i = 0; i < 4; ++i) {
        AreaId block = child_of_kind(areas, kids[i], AreaType::Block);
        EXPECT_EQ(*areas[area_children(areas, block)[0]].content.as_text(), texts[i]);
    }
}

TEST(PageSequence, LastFlowAndLastStaticContentPerRegionWin) {
    std::string seq = page(static_content("xsl-region-before", "<fo:block>first</fo:block>") +
                           static_content("xsl-region-before", "<fo:block>second</fo:block>") +
                           flow("<fo:block>one</fo:block>") + flow("<fo:block>two</fo:block>"));
    AreaTree areas = lay_out(document(seq));
    AreaId page_area = pages(areas).at(0);
    // The master name "none" matches nothing, so the before region is 0x0 at the origin yet still
    // appears, and the later static content's text "second" gets width 0. Only the second flow's
    // "two" is laid out in the body.
    EXPECT_EQ(describe_children(areas, page_area),
              (Lines{"RegionBefore 0,0 0x0", "RegionBody 72000,72000 451276x697890"}));
    AreaId before = child_of_kind(areas, page_area, AreaType::RegionBefore);
    AreaId body = child_of_kind(areas, page_area, AreaType::RegionBody);
    EXPECT_EQ(describe_children(areas, area_children(areas, before).at(0)), (Lines{"Text 0,0 0x12000 'second'"}));
    EXPECT_EQ(describe_children(areas, area_children(areas, body).at(0)), (Lines{"Text 0,0 451276x12000 'two'"}));
}

TEST(PageSequence, StaticContentForOtherRegionNamesIsIgnored) {
    std::string seq = page(static_content("custom", "<fo:block>c</fo:block>") +
                           static_content("xsl-region-body", "<fo:block>b</fo:block>") +
                           static_content("xsl-region-Before", "<fo:block>x</fo:block>"));
    AreaTree areas = lay_out(document(seq));
    ASSERT_EQ(pages(areas).size(), 1u);
    // The page has no children at all: no flow means no body region, and none of the three
    // static-content names matches an edge region exactly.
    EXPECT_EQ(area_children(areas, pages(areas)[0]).size(), 0u);
}

TEST(PageSequence, EachPageSequenceIsOnePageNumberedInOrder) {
    std::string body;
    // Each page-sequence contains only a page-number, so the numbers 1, 2 and 3 show that the
    // count advances once per sequence.
    for (int i = 0; i < 3; ++i) body += page(flow("<fo:block><fo:page-number/></fo:block>"));
    AreaTree areas = lay_out(document(body));
    auto p = pages(areas);
    ASSERT_EQ(p.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        AreaId block = area_children(areas, child_of_kind(areas, p[i], AreaType::RegionBody)).at(0);
        EXPECT_EQ(*areas[area_children(areas, block).at(0)].content.as_text(), std::to_string(i + 1));
    }
}

TEST(PageSequence, PageNumberGrowsOnlyAfterThePage) {
    auto tree = parse_fo_document(document(page(flow("<fo:block/>"))));
    ASSERT_TRUE(tree.has_value());
    AreaTree areas;
    IdRegistry registry;
    registry.page_number = 7;
    MarkerMap markers;
    // Node 1 is the page-sequence, since the document has no layout-master-set ahead of it. The
    // registry's page number goes from 7 to 8, and the page area is created as a root with no
    // parent.
    auto r = layout_page_sequence(new_layout_engine(), *tree, 1, areas, registry, markers);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(areas[*r].kind, AreaType::Page);
    EXPECT_FALSE(areas[*r].parent.has_value());
    EXPECT_EQ(registry.page_number, 8u);
}

TEST(PageSequence, WithoutFlowStillGetsPageAndStaticContent) {
    // Without a flow the page still gets the after region for its static content, but no body
    // region.
    AreaTree areas = lay_out(document(page(static_content("xsl-region-after", "<fo:block>f</fo:block>"))));
    ASSERT_EQ(pages(areas).size(), 1u);
    EXPECT_EQ(describe_children(areas, pages(areas)[0]), (Lines{"RegionAfter 0,0 0x0"}));
}

TEST(PageSequence, PageTakesOnlyTheBackgroundColour) {
    // The page keeps the yellow background but not the red colour or any font size.
    AreaTree coloured = lay_out(document(page(flow(""), "background-color=\"yellow\" color=\"red\"")));
    const Traits& t = coloured.traits(pages(coloured).at(0));
    EXPECT_EQ(t.background_color, (Color{255, 255, 0, 255}));
    EXPECT_FALSE(t.color.has_value());
    EXPECT_FALSE(t.font_size.has_value());

    // Unspecified, the initial transparent colour is still a colour.
    AreaTree plain = lay_out(document(page(flow(""))));
    EXPECT_EQ(plain.traits(pages(plain).at(0)).background_color, (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace korvo
