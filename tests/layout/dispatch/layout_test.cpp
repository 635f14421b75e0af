/*
 * Tests the top-level layout walk: how page sequences, flows, floats and block containers turn
 * into areas. Whole documents go through lay_out, and single nodes go through build_areas.
 * Positions are in thousandths of a point. BuildAreasTest parses one fixed document and keeps the
 * engine, tree, area tree, id registry and marker map across build calls, so areas from earlier
 * calls stay in areas_.
 */
#include <gtest/gtest.h>

#include "layout/dispatch/layout.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// The texts of every Text area, in area order.
Lines all_texts(const AreaTree& areas) {
    Lines out;
    // Areas whose content is not text are skipped, so the result follows area index order across
    // all pages.
    for (const Area& a : areas.areas)
        if (const auto t = a.content.as_text()) out.emplace_back(*t);
    return out;
}

TEST(Layout, CitationsResolveAcrossPageSequencesAtTheEnd) {
    std::string doc = document(
        page(flow(R"(<fo:block><fo:page-number-citation ref-id="b"/><fo:page-number-citation ref-id="late"/><fo:page-number-citation ref-id="p1"/><fo:page-number-citation ref-id="none"/></fo:block>)"),
             "id=\"p1\"") +
        page(flow("<fo:block/>"), "id=\"b\"") + page(flow(R"(<fo:block id="late"/>)")));
    AreaTree areas = lay_out(doc);
    EXPECT_EQ(pages(areas).size(), 3u);
    EXPECT_EQ(all_texts(areas), (Lines{"2", "3", "1", "??"}));
}

TEST(Layout, DocumentWithoutPageSequenceHasNoPages) {
    AreaTree areas = lay_out(document("", R"(<fo:simple-page-master master-name="p"/>)"));
    EXPECT_EQ(areas.size(), 0u);
}

TEST(Layout, TreeWithoutNodesGivesNoAreas) {
    // An FoTree with no nodes still succeeds, with an empty area tree.
    auto areas = layout(new_layout_engine(), FoTree{});
    ASSERT_TRUE(areas.has_value());
    EXPECT_EQ(areas->size(), 0u);
}

TEST(Layout, FlowOutsidePageSequenceIsARegionThatNoPageHolds) {
    AreaTree areas = lay_out(document(flow("<fo:block>a</fo:block><fo:float float=\"right\"/><fo:block>b</fo:block>",
                                           "color=\"red\"")));
    ASSERT_GE(areas.size(), 1u);
    EXPECT_EQ(describe(areas, 0), "RegionBody 72000,72000 451276x697890");
    // The region from a bare flow has no parent and takes the flow's color.
    EXPECT_FALSE(areas[0].parent.has_value());
    EXPECT_EQ(areas.traits(0).color, (Color{255, 0, 0, 255}));
    // The right float takes a third of the width at x 451276 - 150425 = 300851 and, being empty,
    // is 50000 high. It starts below the first block, and block b beside it is narrowed to 300851.
    EXPECT_EQ(describe_children(areas, 0), (Lines{"Block 0,0 451276x12000", "Float 300851,12000 150425x50000",
                                                  "Block 0,12000 300851x12000"}));
}

TEST(Layout, FlowOutsidePageSequenceUsesColumnsToo) {
    std::string blocks;
    for (int i = 0; i < 59; ++i) blocks += "<fo:block/>";
    AreaTree areas = lay_out(document(flow(blocks, "column-count=\"2\"")));
    Lines got = describe_children(areas, 0);
    ASSERT_EQ(got.size(), 59u);
    // 58 blocks of 12000 fit in the 697890-high region, so the 59th starts the second column at
    // 231638.
    EXPECT_EQ(got.back(), "Block 231638,0 219638x12000");
}

TEST(Layout, FloatOutsideFlowStandsAlone) {
    AreaTree areas = lay_out(document(R"(<fo:float float="left"/><fo:float/><fo:float float="outside"><fo:block/><fo:block font-size="5pt"/></fo:float>)"));
    // The float with no float property builds no area; the outside float's height is its two
    // blocks, 12000 + 5000 = 17000.
    ASSERT_EQ(areas.size(), 4u);  // two floats and two blocks
    EXPECT_EQ(describe(areas, 0), "Float 0,0 150425x50000");
    EXPECT_FALSE(areas[0].parent.has_value());
    EXPECT_EQ(describe(areas, 1), "Float 0,0 150425x17000");
    EXPECT_EQ(describe_children(areas, 1), (Lines{"Block 0,0 150425x12000", "Block 0,12000 150425x5000"}));
}

TEST(Layout, OtherKindsOutsidePageSequencesBuildNothing) {
    AreaTree areas = lay_out(document(
        R"(<fo:external-graphic src="missing.png"/><fo:block>b</fo:block><fo:inline>i</fo:inline><fo:static-content flow-name="xsl-region-before"><fo:block/></fo:static-content>)"));
    // None of these kinds builds an area when it is not inside a page sequence.
    EXPECT_EQ(areas.size(), 0u);
}

TEST(Layout, BlockContainersPassTheirChildrenOn) {
    AreaTree areas = lay_out(document(
        R"(<fo:block-container><fo:block-container>)" + page(flow("<fo:block>x</fo:block>")) +
        R"(</fo:block-container><fo:float float="left"/></fo:block-container>)" +
        // A page-sequence inside anything else is not reached.
        "<fo:block>" + page(flow("<fo:block>y</fo:block>")) + "</fo:block>"));
    // The page sequence under two block containers is laid out, and the float after it is built
    // last. The one inside a block is skipped, so 'y' never appears.
    ASSERT_EQ(pages(areas).size(), 1u);
    EXPECT_EQ(all_texts(areas), (Lines{"x"}));
    EXPECT_EQ(areas.areas.back().kind, AreaType::Float);
}

TEST(Layout, DeeplyNestedBlockContainersLayOut) {
    constexpr int kDepth = 100000;
    std::string doc;
    for (int i = 0; i < kDepth; ++i) doc += "<fo:block-container>";
    doc += flow("");
    for (int i = 0; i < kDepth; ++i) doc += "</fo:block-container>";
    doc += flow("");
    // 100000 nested containers around one flow, plus one flow after them, give exactly the two
    // regions.
    AreaTree areas = lay_out(document(doc));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].kind, AreaType::RegionBody);
    EXPECT_EQ(areas[1].kind, AreaType::RegionBody);
}

TEST(Layout, BlocksOfManyStylesUnderALongFontFamilyShareIt) {
    // Every distinct style holds the inherited family: it must not be a
    // copy each (3000 styles of a 200 kB family would take over a gigabyte).
    const std::string family(200000, 'F');
    std::string blocks;
    for (std::uint32_t i = 1; i <= 3000; ++i) {
        blocks += "<fo:block font-size=\"";
        append_uint(blocks, i);
        blocks += "pt\">b</fo:block>";
    }
    AreaTree areas = lay_out(document(page(flow(blocks, "font-family=\"" + family + "\""))));
    const std::vector<AreaId> shown = area_children(areas, body_region(areas));
    ASSERT_EQ(shown.size(), 3000u);
    const char* buffer = nullptr;
    // Every style's font_family must point at the same character buffer; the first block's pointer
    // is the reference.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Traits& t = areas.traits(shown[i]);
        ASSERT_EQ(t.font_family, family);
        ASSERT_EQ(t.font_size, Length((i + 1) * 1000));
        if (buffer == nullptr) buffer = t.font_family->str().data();
        ASSERT_EQ(t.font_family->str().data(), buffer);
    }
}

class BuildAreasTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto tree = parse_fo_document(document(
            R"(<fo:flow flow-name="f"><fo:block/></fo:flow><fo:float float="right"/><fo:external-graphic src="x.png"/><fo:block/>)"));
        ASSERT_TRUE(tree.has_value());
        tree_ = std::move(*tree);
        // A Block area pushed first serves as the parent for calls that need one.
        parent_ = push_area(areas_, Area(AreaType::Block));
    }
    Result<std::optional<AreaId>> build(NodeId node, std::optional<AreaId> parent) {
        return build_areas(engine_, tree_, node, areas_, parent, registry_, markers_);
    }
    // Nodes: 0 root, 1 flow, 2 its block, 3 float, 4 external-graphic, 5 block.
    LayoutEngine engine_ = new_layout_engine();
    FoTree tree_;
    AreaTree areas_;
    IdRegistry registry_;
    MarkerMap markers_;
    AreaId parent_ = 0;
};

TEST_F(BuildAreasTest, GivenAParentTheAreasAreAppendedUnderIt) {
    auto flow_area = build(1, parent_);
    ASSERT_TRUE(flow_area.has_value() && flow_area->has_value());
    auto float_area = build(3, parent_);
    ASSERT_TRUE(float_area.has_value() && float_area->has_value());
    // Areas built under a parent are appended as its children in call order.
    EXPECT_EQ(area_children(areas_, parent_), (std::vector<AreaId>{**flow_area, **float_area}));
    EXPECT_EQ(describe(areas_, **float_area), "Float 0,0 150425x50000");
    EXPECT_EQ(describe(areas_, **flow_area), "RegionBody 72000,72000 451276x697890");
}

TEST_F(BuildAreasTest, ResultOfEachKind) {
    // The root yields no area id, and so do a block under a parent and a lone external-graphic.
    auto root = build(0, std::nullopt);
    ASSERT_TRUE(root.has_value());
    EXPECT_FALSE(root->has_value());
    auto block = build(5, parent_);
    ASSERT_TRUE(block.has_value());
    EXPECT_FALSE(block->has_value());
    auto graphic = build(4, std::nullopt);
    ASSERT_TRUE(graphic.has_value());
    EXPECT_FALSE(graphic->has_value());
}

TEST_F(BuildAreasTest, ErrorsEndTheWalk) {
    // Node 6 is one past the last parsed node, so the lookup fails before any area is built.
    auto missing = build(6, std::nullopt);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(fmt_conversion_error(missing.error()), "Node Node(6) not found");

    // A parent that does not exist fails the first area built under it.
    const std::size_t before = areas_.size();
    auto bad_parent = build(0, AreaId{42});
    ASSERT_FALSE(bad_parent.has_value());
    EXPECT_EQ(fmt_conversion_error(bad_parent.error()), "Parent area 42 does not exist");
    EXPECT_EQ(areas_.size(), before + 1);  // the flow's region only; the float was not reached
}

}  // namespace
}  // namespace korvo
