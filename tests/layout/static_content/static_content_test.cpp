/*
 * Tests the layout of static content inside the before region of a 200pt x 300pt page, and how
 * retrieve-marker picks from the markers collected out of the same page-sequence's flow. The tests
 * build a page-sequence with one static-content and one flow, lay it out through the fixture, and
 * read the blocks and texts under the before region. The last tests call `layout_static_content`
 * and `collect_markers` directly, on a parsed tree, with node 2 as the flow.
 */
#include <gtest/gtest.h>

#include "layout/static_content/markers.hpp"
#include "layout/static_content/static_content.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// A page with a 200pt x 300pt page and a 30pt before region.
constexpr std::string_view kMaster = R"(
  <fo:simple-page-master master-name="p" page-width="200pt" page-height="300pt">
    <fo:region-body/><fo:region-before extent="30pt"/></fo:simple-page-master>)";

// `static_attributes` is written straight into the start tag after a space, so an empty value
// leaves only that space.
std::string header_page(std::string_view header, std::string_view flow_blocks,
                        std::string_view static_attributes = "") {
    std::string s = "<fo:page-sequence master-reference=\"p\"><fo:static-content flow-name=\"xsl-region-before\" ";
    s += static_attributes;
    s += '>';
    s += header;
    s += "</fo:static-content>";
    s += flow(flow_blocks);
    s += "</fo:page-sequence>";
    return s;
}

// Finds the before region of the given page, counting pages in the order the area tree holds them.
AreaId before_region(const AreaTree& areas, std::size_t page_index = 0) {
    return child_of_kind(areas, pages(areas).at(page_index), AreaType::RegionBefore);
}

// The texts of the Text areas under the blocks of a region, block by block.
std::vector<std::string> block_texts(const AreaTree& areas, AreaId region) {
    // Only Text areas directly under the region's blocks are gathered, and areas without text
    // content are skipped.
    std::vector<std::string> out;
    for (AreaId b : area_children(areas, region))
        for (AreaId t : area_children(areas, b))
            if (const auto s = areas[t].content.as_text()) out.emplace_back(*s);
    return out;
}

TEST(StaticContent, BlocksStackFromTheTopOfTheRegion) {
    AreaTree areas = lay_out(document(
        header_page("<fo:block>one</fo:block><fo:block font-size=\"20pt\">two</fo:block><fo:block>three</fo:block>", ""),
        kMaster));
    AreaId region = before_region(areas);
    EXPECT_EQ(describe(areas, region), "RegionBefore 0,0 200000x30000");
    // Blocks stack at 0, 12000 and 12000 + 20000 = 32000. The third one ends at 44000, below the
    // region's 30000 height.
    EXPECT_EQ(describe_children(areas, region),
              (Lines{"Block 0,0 200000x12000", "Block 0,12000 200000x20000", "Block 0,32000 200000x12000"}));
}

TEST(StaticContent, RegionTakesColourAndBackgroundOfTheStaticContent) {
    AreaTree areas =
        lay_out(document(header_page("<fo:block>h</fo:block>", "", "background-color=\"yellow\" color=\"blue\""), kMaster));
    // The before region takes both the background and the colour from the static-content, but no
    // font size.
    const Traits& t = areas.traits(before_region(areas));
    EXPECT_EQ(t.background_color, (Color{255, 255, 0, 255}));
    EXPECT_EQ(t.color, (Color{0, 0, 255, 255}));
    EXPECT_FALSE(t.font_size.has_value());

    AreaTree plain = lay_out(document(header_page("<fo:block>h</fo:block>", ""), kMaster));
    // The initial transparent background is never painted.
    EXPECT_EQ(plain.traits(before_region(plain)).background_color, (Color{0, 0, 0, 0}));
}

constexpr std::string_view kChapters =
    R"(<fo:block><fo:marker marker-class-name="chapter"><fo:block>Intro</fo:block></fo:marker>a</fo:block>
       <fo:block><fo:marker marker-class-name="other"><fo:block>Other</fo:block></fo:marker>b</fo:block>
       <fo:block><fo:marker marker-class-name="chapter"><fo:block>Methods</fo:block></fo:marker>c</fo:block>)";

struct RetrieveCase {
    const char* position;  // empty: attribute left out
    const char* shown;
};

class RetrievePositionTest : public ::testing::TestWithParam<RetrieveCase> {};

TEST_P(RetrievePositionTest, ChoosesMarkerByPosition) {
    std::string retrieve = "<fo:retrieve-marker retrieve-class-name=\"chapter\"";
    // An empty position leaves the attribute out entirely, which is how the default case is
    // tested.
    if (*GetParam().position) retrieve += std::string(" retrieve-position=\"") + GetParam().position + "\"";
    retrieve += "/>";
    AreaTree areas = lay_out(document(header_page(retrieve, kChapters), kMaster));
    EXPECT_EQ(block_texts(areas, before_region(areas)), (Lines{GetParam().shown}));
}

// Both "first" positions choose "Intro" and both "last" positions choose "Methods", while the
// "other" class in between is never picked. The omitted attribute and the wrongly capitalised
// value both give the same result as first.
INSTANTIATE_TEST_SUITE_P(Positions, RetrievePositionTest,
                         ::testing::Values(RetrieveCase{"first-starting-within-page", "Intro"},
                                           RetrieveCase{"first-including-carryover", "Intro"},
                                           RetrieveCase{"last-starting-within-page", "Methods"},
                                           RetrieveCase{"last-ending-within-page", "Methods"},
                                           RetrieveCase{"", "Intro"}, RetrieveCase{"Last-Starting-Within-Page", "Intro"}));

TEST(StaticContent, RetrievedBlocksShareTheRunningYAndDoNotAdvanceIt) {
    std::string flow_blocks =
        R"(<fo:block><fo:marker marker-class-name="m"><fo:block>m1</fo:block>loose text<fo:block>m2</fo:block></fo:marker></fo:block>)";
    std::string header =
        R"(<fo:block>top</fo:block><fo:retrieve-marker retrieve-class-name="m"/><fo:block>after</fo:block>)";
    AreaTree areas = lay_out(document(header_page(header, flow_blocks), kMaster));
    AreaId region = before_region(areas);
    // The retrieved m1 and m2 blocks are placed at the running y of 12000, and "after" also lands
    // at 12000, so retrieved blocks do not move it. The marker's loose text produces no block of
    // its own.
    EXPECT_EQ(describe_children(areas, region),
              (Lines{"Block 0,0 200000x12000", "Block 0,12000 200000x12000", "Block 0,12000 200000x12000",
                     "Block 0,12000 200000x12000"}));
    EXPECT_EQ(block_texts(areas, region), (Lines{"top", "m1", "m2", "after"}));
}

TEST(StaticContent, RetrieveBuildsNothingWithoutAMatchingMarker) {
    struct Case {
        const char* flow_blocks;
        const char* why;
    } cases[] = {
        {R"(<fo:block><fo:marker marker-class-name="other"><fo:block>x</fo:block></fo:marker></fo:block>)",
         "class not in the flow"},
        {"<fo:block>no markers</fo:block>", "flow without markers"},
        {R"(<fo:block><fo:marker marker-class-name="m">bare text</fo:marker></fo:block>)", "marker with only text"},
    };
    for (const Case& c : cases) {
        AreaTree areas = lay_out(document(
            header_page(R"(<fo:retrieve-marker retrieve-class-name="m"/><fo:block>h</fo:block>)", c.flow_blocks),
            kMaster));
        // In all three cases only the "h" block is laid out, at the top of the region.
        EXPECT_EQ(describe_children(areas, before_region(areas)), (Lines{"Block 0,0 200000x12000"})) << c.why;
    }
}

TEST(StaticContent, MarkersOfOnePageSequenceAreNotSeenByTheNext) {
    std::string retrieve = R"(<fo:retrieve-marker retrieve-class-name="chapter"/>)";
    // The second sequence retrieves the same class, but its own flow has no markers, so nothing is
    // carried over from the first sequence's "chapter" markers.
    AreaTree areas = lay_out(
        document(header_page(retrieve, kChapters) + header_page(retrieve, "<fo:block>plain</fo:block>"), kMaster));
    ASSERT_EQ(pages(areas).size(), 2u);
    EXPECT_EQ(block_texts(areas, before_region(areas, 0)), (Lines{"Intro"}));
    EXPECT_EQ(block_texts(areas, before_region(areas, 1)), Lines{});
}

TEST(StaticContent, NonStaticContentNodeGivesNothing) {
    auto tree = parse_fo_document(document(page(flow(""))));
    ASSERT_TRUE(tree.has_value());
    AreaTree areas;
    // A Page area is placed at index 0 to serve as the parent for the calls below.
    areas.areas.emplace_back(AreaType::Page);
    IdRegistry registry;
    MarkerMap markers;
    // Node 2 is the flow. A node that is not static content gives a successful, empty result,
    // whereas a missing node is reported as an error.
    auto flow_node = layout_static_content(*tree, 2, areas, 0, {}, AreaType::RegionBefore, registry, markers);
    ASSERT_TRUE(flow_node.has_value());
    EXPECT_FALSE(flow_node->has_value());
    auto missing = layout_static_content(*tree, 99, areas, 0, {}, AreaType::RegionBefore, registry, markers);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(fmt_conversion_error(missing.error()), "Node Node(99) not found");
}

TEST(Markers, CollectedInPreOrderIncludingMarkersInsideMarkers) {
    auto tree = parse_fo_document(document(page(flow(
        R"(<fo:block><fo:marker marker-class-name="a"><fo:block><fo:marker marker-class-name="a"/></fo:block></fo:marker>
           <fo:inline><fo:marker marker-class-name="b"/></fo:inline></fo:block><fo:marker marker-class-name="a"/>)"))));
    ASSERT_TRUE(tree.has_value());
    MarkerMap markers;
    // Starting from the flow, the marker inside another marker and the marker after the block are
    // both collected, which gives three "a" entries in document order and one "b". Every marker
    // here is recorded as starting and ending on the page.
    collect_markers(*tree, 2, markers);  // the flow
    ASSERT_EQ(markers.size(), 2u);
    const auto& a = markers.at("a");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[0].node < a[1].node && a[1].node < a[2].node);
    EXPECT_TRUE(a[0].starts_on_page && a[0].ends_on_page);
    EXPECT_EQ(markers.at("b").size(), 1u);

    MarkerMap none;
    // A start index one past the last node collects nothing and is not treated as an error.
    collect_markers(*tree, tree->nodes.size(), none);
    EXPECT_TRUE(none.empty());
}

TEST(Markers, DeeplyNestedMarkerIsCollected) {
    constexpr int kDepth = 100000;
    std::string blocks;
    for (int i = 0; i < kDepth; ++i) blocks += "<fo:inline>";
    blocks += "<fo:marker marker-class-name=\"deep\"/>";
    for (int i = 0; i < kDepth; ++i) blocks += "</fo:inline>";
    auto tree = parse_fo_document(document(page(flow("<fo:block>" + blocks + "</fo:block>"))));
    ASSERT_TRUE(tree.has_value());
    MarkerMap markers;
    collect_markers(*tree, 2, markers);
    ASSERT_EQ(markers.count(std::string("deep")), 1u);
    // The marker is the last node read, so its index is `nodes.size() - 1`, below 100000 nested
    // inlines.
    EXPECT_EQ(markers.at("deep")[0].node, tree->nodes.size() - 1);
}

}  // namespace
}  // namespace korvo
