/*
 * Checks how the body flow stacks blocks and places floats, and the float bookkeeping under it.
 * Table cases pass FO markup to flow_children and compare the body region's children, each written
 * as kind, x,y and width x height in thousandths of a point, so a 12pt line is 12000 high.
 * Separate tests cover content running past the region, the region's traits, and page parity for
 * inside and outside floats. A missing flow node is also covered, as are FloatList, clear_position
 * and LengthSums on their own, two of them against plain loops over the same floats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "layout/flow/flow.hpp"
#include "layout/flow/length_sums.hpp"
#include "layout/flow/floats.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// One table case. Its name becomes the test-name suffix through the generator given to
// INSTANTIATE_TEST_SUITE_P, so it must be unique and use only characters gtest accepts in a test
// name.
struct FlowCase {
    const char* name;
    // Children of a single flow, given as raw FO markup. Several cases span raw-string lines, so
    // the whitespace between their elements is part of the input.
    const char* blocks;
    Lines expected;
};

class FlowTest : public ::testing::TestWithParam<FlowCase> {};

// Whole-vector equality checks order as well as geometry, so an extra area or one out of order
// fails the case. In the space case, b sits at 18000, which is a's 12000 plus b's own 6pt
// space-before; a's 50pt space-after does not show in the expected positions.
TEST_P(FlowTest, LaysOutChildren) { EXPECT_EQ(flow_children(GetParam().blocks), GetParam().expected); }

// The body region is 451276 wide.
const FlowCase kFlowCases[] = {
    {"BlocksStackOneLineEach", "<fo:block>a</fo:block><fo:block/><fo:block>c</fo:block>",
     {"Block 0,0 451276x12000", "Block 0,12000 451276x12000", "Block 0,24000 451276x12000"}},
    {"SpaceBeforeMovesTheBlockAndWhatFollows",
     R"(<fo:block space-after="50pt">a</fo:block><fo:block space-before="6pt">b</fo:block><fo:block>c</fo:block>)",
     {"Block 0,0 451276x12000", "Block 0,18000 451276x12000", "Block 0,30000 451276x12000"}},
    {"FontSizeIsTheLineHeight", R"(<fo:block font-size="20pt">a</fo:block><fo:block>b</fo:block>)",
     {"Block 0,0 451276x20000", "Block 0,20000 451276x12000"}},
    {"Indents", R"(<fo:block start-indent="10pt" end-indent="5pt">a</fo:block>)", {"Block 10000,0 436276x12000"}},
    {"OtherKindsBuildNothing",
     R"(<fo:block>a</fo:block><fo:list-block/><fo:table/><fo:inline>i</fo:inline><fo:block-container/>)",
     {"Block 0,0 451276x12000", "Block 0,12000 451276x12000"}},
    {"LeftFloatNarrowsAndShiftsTheBlockBesideIt",
     R"(<fo:float float="left"><fo:block width="100pt">f</fo:block></fo:float>
        <fo:block start-indent="5pt">a</fo:block><fo:block>b</fo:block>)",
     {"Float 0,0 100000x12000", "Block 105000,0 346276x12000", "Block 0,12000 451276x12000"}},
    {"RightFloatNarrowsWithoutShifting",
     R"(<fo:float float="right"><fo:block width="100pt"/></fo:float><fo:block>a</fo:block>)",
     {"Float 351276,0 100000x12000", "Block 0,0 351276x12000"}},
    {"EmptyFloatIsAThirdWideAnd50High",
     R"(<fo:float float="start"/><fo:block>a</fo:block><fo:block>b</fo:block><fo:block>c</fo:block>
        <fo:block>d</fo:block><fo:block>e</fo:block><fo:block>f</fo:block>)",
     {"Float 0,0 150425x50000", "Block 150425,0 300851x12000", "Block 150425,12000 300851x12000",
      "Block 150425,24000 300851x12000", "Block 150425,36000 300851x12000", "Block 150425,48000 300851x12000",
      "Block 0,60000 451276x12000"}},
    {"FloatHeightFollowsItsBlocks",
     R"(<fo:float float="end"><fo:block>a</fo:block><fo:block font-size="8pt">b</fo:block></fo:float>)",
     {"Float 300851,0 150425x20000"}},
    {"FloatsOnOneSideSitNextToEachOther",
     R"(<fo:float float="left"/><fo:float float="left"/><fo:float float="right"/><fo:block>a</fo:block>)",
     {"Float 0,0 150425x50000", "Float 150425,0 150425x50000", "Float 300851,0 150425x50000",
      "Block 300850,0 1x12000"}},
    {"FloatIsPlacedAtTheCurrentY",
     R"(<fo:block>a</fo:block><fo:float float="left"><fo:block width="10pt"/></fo:float><fo:block>b</fo:block>)",
     {"Block 0,0 451276x12000", "Float 0,12000 10000x12000", "Block 10000,12000 441276x12000"}},
    {"WidthFromFirstChildThatGivesOne",
     R"(<fo:float float="left"><fo:block width="0pt"/><fo:block inline-progression-dimension="80pt"/>
        <fo:block width="30pt"/></fo:float>)",
     {"Float 0,0 80000x36000"}},
    {"FloatThatDoesNotFloatBuildsNothing",
     R"(<fo:float float="none"><fo:block>x</fo:block></fo:float><fo:float><fo:block>y</fo:block></fo:float>
        <fo:block>a</fo:block>)",
     {"Block 0,0 451276x12000"}},
    {"ClearLeftMovesBelowLeftFloats",
     R"(<fo:float float="left"/><fo:block clear="left">a</fo:block><fo:block>b</fo:block>)",
     {"Float 0,0 150425x50000", "Block 0,50000 451276x12000", "Block 0,62000 451276x12000"}},
    {"ClearRightLeavesLeftFloatsAlone",
     R"(<fo:float float="left"/><fo:block clear="right">a</fo:block>)",
     {"Float 0,0 150425x50000", "Block 150425,0 300851x12000"}},
    {"ClearBothTakesTheLowestBottom",
     R"(<fo:float float="left"><fo:block/></fo:float><fo:float float="right"/><fo:block clear="both">a</fo:block>)",
     {"Float 0,0 150425x12000", "Float 300851,0 150425x50000", "Block 0,50000 451276x12000"}},
    {"ClearOnAnElementWithoutAreaStillMovesY",
     R"(<fo:float float="right"/><fo:inline clear="end"/><fo:block>a</fo:block>)",
     {"Float 300851,0 150425x50000", "Block 0,50000 451276x12000"}},
    {"PassedFloatStaysGoneAfterNegativeSpace",
     R"(<fo:float float="left"><fo:block/></fo:float><fo:block>a</fo:block><fo:block space-before="-20pt">b</fo:block>
        <fo:block>c</fo:block>)",
     {"Float 0,0 150425x12000", "Block 150425,0 300851x12000", "Block 0,-8000 451276x12000",
      "Block 0,4000 451276x12000"}},
    // Running y and indents wrap like 32-bit two's complement instead of
    // overflowing.
    {"SumsWrap",
     R"(<fo:block space-before="2000000pt"/><fo:block space-before="2000000pt"/>
        <fo:block start-indent="-2000000pt" end-indent="-2000000pt"/>)",
     {"Block 0,2000000000 451276x12000", "Block 0,-294955296 451276x12000",
      "Block -2000000000,-294943296 -294516020x12000"}},
    {"FloatBelowYDoesNotNarrow",
     R"(<fo:block>a</fo:block><fo:float float="left"><fo:block/></fo:float><fo:block space-before="-20pt">b</fo:block>
        <fo:block>c</fo:block><fo:block>d</fo:block>)",
     {"Block 0,0 451276x12000", "Float 0,12000 150425x12000", "Block 150425,-8000 300851x12000",
      "Block 0,4000 451276x12000", "Block 150425,16000 300851x12000"}},
};

// The float widths follow from the 451276 body. An empty float is 451276 / 3 = 150425 wide, which
// leaves 300851 beside it, and a right float starts at 451276 - 150425 = 300851. Two left floats
// and one right float leave 451276 - 3 × 150425 = 1. In SumsWrap the second block lands at
// 2000000000 + 12000 + 2000000000 - 2^32 = -294955296, and the third block's width is 451276 +
// 4000000000 - 2^32 = -294516020.
INSTANTIATE_TEST_SUITE_P(OneColumn, FlowTest, ::testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sixty 12000-high blocks stack with no break. The last one starts at 59 × 12000 = 708000, and all
// 60 still come back as children of the one body region.
TEST(Flow, ContentThatDoesNotFitRunsPastTheBottom) {
    std::string blocks;
    for (int i = 0; i < 60; ++i) blocks += "<fo:block>x</fo:block>";
    Lines got = flow_children(blocks);
    ASSERT_EQ(got.size(), 60u);
    EXPECT_EQ(got.back(), "Block 0,708000 451276x12000");  // below the 697890 high region
}

// The flow's color reaches the body region's traits as opaque red, but its background-color is not
// copied there.
TEST(Flow, RegionTakesOnlyTheFlowColour) {
    AreaTree areas = lay_out(document(page(flow("", "color=\"red\" background-color=\"blue\""))));
    const Traits& t = areas.traits(body_region(areas));
    EXPECT_EQ(t.color, (Color{255, 0, 0, 255}));
    EXPECT_FALSE(t.background_color.has_value());
}

TEST(Flow, FloatCarriesItsOwnTraits) {
    AreaTree areas = lay_out(document(page(flow(R"(<fo:float float="left" background-color="red"/>)"))));
    AreaId f = area_children(areas, body_region(areas)).at(0);
    EXPECT_EQ(areas.traits(f).background_color, (Color{255, 0, 0, 255}));
}

// The same two floats are laid out on two pages, so the only difference between the two pages is
// parity.
TEST(Flow, InsideAndOutsideFollowPageParity) {
    std::string floats = R"(<fo:float float="inside"/><fo:float float="outside"/>)";
    AreaTree areas = lay_out(document(page(flow(floats)) + page(flow(floats))));
    auto p = pages(areas);
    ASSERT_EQ(p.size(), 2u);
    // Page 1 is odd: inside goes left, outside right; page 2 the other way.
    EXPECT_EQ(describe_children(areas, child_of_kind(areas, p[0], AreaType::RegionBody)),
              (Lines{"Float 0,0 150425x50000", "Float 300851,0 150425x50000"}));
    EXPECT_EQ(describe_children(areas, child_of_kind(areas, p[1], AreaType::RegionBody)),
              (Lines{"Float 300851,0 150425x50000", "Float 0,0 150425x50000"}));
}

// The parsed document holds no node 5, so layout_flow returns an error whose formatted text names
// the id as Node(5).
TEST(Flow, MissingFlowNodeIsAnError) {
    auto tree = parse_fo_document(document(""));
    ASSERT_TRUE(tree.has_value());
    AreaTree areas;
    IdRegistry registry;
    auto r = layout_flow(*tree, 5, areas, 0, {}, registry);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(fmt_conversion_error(r.error()), "Node Node(5) not found");
}

// Written keywords and the codes of initial values; inside and outside
// change sides with the page.
TEST(Floats, Side) {
    using S = FloatSide;
    // odd and even are the expected sides for the true and false passed as float_side's second
    // argument below.
    struct Case {
        PropertyValue value;
        std::optional<S> odd;
        std::optional<S> even;
    };
    // Keywords match case-sensitively, so Left gives no side. An integer equal to one of the enum
    // codes is not read as that keyword, and the initial value of float gives no side.
    const Case cases[] = {
        {PropertyValue::from_string("left"), S::Left, S::Left},
        {PropertyValue::from_string("start"), S::Left, S::Left},
        {PropertyValue::from_string("right"), S::Right, S::Right},
        {PropertyValue::from_string("end"), S::Right, S::Right},
        {PropertyValue::from_string("inside"), S::Left, S::Right},
        {PropertyValue::from_string("outside"), S::Right, S::Left},
        {PropertyValue::from_string("none"), std::nullopt, std::nullopt},
        {PropertyValue::from_string("Left"), std::nullopt, std::nullopt},
        {PropertyValue::from_enum(66), S::Left, S::Left},
        {PropertyValue::from_enum(104), S::Left, S::Left},
        {PropertyValue::from_enum(96), S::Right, S::Right},
        {PropertyValue::from_enum(45), S::Right, S::Right},
        {initial_value(PropertyId::Float), std::nullopt, std::nullopt},
        {PropertyValue::from_integer(66), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(format_property_value(c.value));
        PropertyList list;
        list.set(PropertyId::Float, c.value);
        EXPECT_EQ(float_side(&list, true), c.odd);
        EXPECT_EQ(float_side(&list, false), c.even);
    }
    // With no property list at all, neither parity gets a side.
    EXPECT_EQ(float_side(nullptr, true), std::nullopt);
}

// clear_position returns the larger of y and the lowest bottom among the floats named by the clear
// value. Left and Start look at the left floats, whose bottoms are 30000 and 20000, so they give
// 30000. Right and End look at the right float and give 40000. Both looks at all floats and gives
// 40000, and None keeps y.
TEST(Floats, ClearPosition) {
    FloatLists lists;
    lists.left.add({0, 30000, 1000});
    lists.left.add({0, 20000, 1000});
    lists.right.add({5000, 40000, 1000});
    struct Case {
        ClearValue clear;
        Length y;
        Length expected;
    } cases[] = {
        {ClearValue::Left, 0, 30000},  {ClearValue::Start, 10000, 30000}, {ClearValue::Right, 0, 40000},
        {ClearValue::End, 0, 40000},   {ClearValue::Both, 0, 40000},      {ClearValue::None, 7, 7},
        {ClearValue::Left, 35000, 35000},
    };
    // A y already below the named floats, such as 35000 with Left, comes back unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(clear_position(lists, c.clear, c.y), c.expected) << static_cast<int>(c.clear) << " at " << c.y;
    EXPECT_EQ(clear_position(FloatLists{}, ClearValue::Both, 5), 5);
}

// intrusion(y) adds the widths of the floats whose top is at or above y and whose bottom is below
// it. At 10000 that is 100 + 20 = 120. At 20000 the second float has ended, which leaves 100. At
// 25000 it is 100 + 3, and at 50000 nothing is left.
TEST(Floats, IntrusionCountsOnlyFloatsSpanningY) {
    FloatList list;
    list.add({0, 30000, 100});
    list.add({10000, 20000, 20});
    list.add({25000, 50000, 3});
    struct Case {
        Length y;
        Length expected;
    } cases[] = {{-1, 0}, {0, 100}, {10000, 120}, {20000, 100}, {25000, 103}, {30000, 3}, {50000, 0}};
    for (const Case& c : cases) EXPECT_EQ(list.intrusion(c.y), c.expected) << "at " << c.y;

    // remove_passed drops each entry whose bottom is at or above the given y. Here only the 10000
    // to 20000 entry goes, so its 20 leaves the sums.
    list.remove_passed(20000);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.intrusion(25000), 103);
    EXPECT_EQ(list.max_bottom(), 50000);
    // Removing at 50000 clears the last two entries, after which max_bottom has no value.
    list.remove_passed(50000);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.intrusion(0), 0);
    EXPECT_FALSE(list.max_bottom().has_value());
}

// A float list and a plain list of the same entries, driven alike.
TEST(Floats, IntrusionAgreesWithAWalkOverTheFloats) {
    // The fixed seed makes every run draw the same sequence: 50 rounds of 400 steps.
    std::mt19937 random(20261215);
    auto pick = [&](Length lo, Length hi) { return std::uniform_int_distribution<Length>(lo, hi)(random); };
    for (int round = 0; round < 50; ++round) {
        FloatList list;
        std::vector<FloatEntry> plain;
        for (int step = 0; step < 400; ++step) {
            // About four steps in ten add a float, two remove passed floats, and four query.
            const int what = pick(0, 9);
            if (what < 4) {
                FloatEntry e;
                e.top = pick(-50, 50) * 1000;
                // About one bottom in ten is the top plus the largest Length, so where that bottom
                // lands depends on length_add.
                e.bottom = length_add(e.top, pick(0, 9) == 0 ? std::numeric_limits<Length>::max() : pick(1, 40) * 1000);
                // Widths near the largest Length make sums of several floats leave its range, so
                // the list must combine widths exactly as length_add does for the sums to match.
                e.width = pick(0, 9) == 0 ? std::numeric_limits<Length>::max() - pick(0, 5) : pick(0, 30) * 1000;
                list.add(e);
                plain.push_back(e);
            } else if (what < 6) {
                const Length y = pick(-60, 90) * 1000;
                list.remove_passed(y);
                std::erase_if(plain, [&](const FloatEntry& e) { return e.bottom <= y; });
            } else {
                // Queries fall on whole thousands give or take one, which probes tops and bottoms
                // both exactly and just beside them.
                const Length y = pick(-60, 90) * 1000 + pick(-1, 1);
                Length want = 0;
                for (const FloatEntry& e : plain)
                    if (e.top <= y && y < e.bottom) want = length_add(want, e.width);
                ASSERT_EQ(list.intrusion(y), want) << "round " << round << " step " << step << " at " << y;
            }
            ASSERT_EQ(list.size(), plain.size());
        }
    }
}

// at_most(key) returns the total of the amounts added under keys no greater than key, and amounts
// under one key add up. At 0 that gives 1 + 10 + 100 + 1000 = 1111, and only kMax reaches 11111.
TEST(LengthSums, SumsTheAmountsAtOrBelowAKey) {
    constexpr Length kMin = std::numeric_limits<Length>::min();
    constexpr Length kMax = std::numeric_limits<Length>::max();
    LengthSums sums;
    EXPECT_EQ(sums.at_most(0), 0);
    sums.add(kMin, 1);
    sums.add(-1, 10);
    sums.add(0, 100);
    sums.add(0, 1000);
    sums.add(kMax, 10000);
    struct Case {
        Length key;
        Length expected;
    } cases[] = {{kMin, 1}, {-2, 1}, {-1, 11}, {0, 1111}, {1, 1111}, {kMax - 1, 1111}, {kMax, 11111}};
    for (const Case& c : cases) EXPECT_EQ(sums.at_most(c.key), c.expected) << "at " << c.key;
    // Sums wrap as Length sums do, and removing undoes adding.
    sums.add(5, kMax);
    EXPECT_EQ(sums.at_most(5), length_add(1111, kMax));
    sums.remove(5, kMax);
    sums.remove(0, 100);
    // After the kMax amount is removed at 5 and 100 is removed at 0, the top total is 11111 - 100
    // = 11011.
    EXPECT_EQ(sums.at_most(kMax), 11011);
    sums.clear();
    EXPECT_EQ(sums.at_most(kMax), 0);
}

TEST(Floats, BlocksMovedBackAboveManyFloatsGoBesideThoseThatSpanThem) {
    // 3000 tall floats down the left edge, one every line, then 3000 blocks
    // that each move a line back up: each block asks which floats span it.
    constexpr int kCount = 3000;
    std::string content;
    for (int i = 0; i < kCount; ++i)
        content += R"(<fo:float float="left"><fo:block width="1pt" space-before="40000pt"/></fo:float><fo:block/>)";
    for (int i = 0; i < kCount; ++i) content += R"(<fo:block space-before="-24pt">b</fo:block>)";
    AreaTree areas = lay_out(document(page(flow(content))));
    const std::vector<AreaId> shown = area_children(areas, body_region(areas));
    // Every float, spacer block and moved block is a direct child of the body region, so there are
    // 3 × 3000 children.
    ASSERT_EQ(shown.size(), 3u * kCount);
    std::vector<FloatEntry> floats;
    std::size_t blocks = 0;
    std::size_t beside = 0;
    // All floats precede the moved blocks in document order, so when a moved block is checked,
    // floats already holds every float.
    for (AreaId id : shown) {
        const Area& a = areas[id];
        if (a.kind == AreaType::Float) {
            floats.push_back({a.y, length_add(a.y, a.height), a.width});
            continue;
        }
        if (blocks++ < kCount) continue;  // the spacers
        const Length y = a.y + 24000;     // where the block was asked for
        Length want = 0;
        for (const FloatEntry& f : floats)
            if (f.top <= y && y < f.bottom) want = length_add(want, f.width);
        // x and width must match a plain walk over every float spanning that y, using the same
        // half-open rule as intrusion.
        ASSERT_EQ(a.x, want) << "block " << id << " at " << a.y;
        ASSERT_EQ(a.width, 451276 - want);
        if (want > 0) ++beside;
    }
    EXPECT_EQ(blocks, 2u * kCount);
    // More than half the moved blocks must actually sit beside some float, so blocks with nothing
    // beside them cannot meet the check on their own.
    EXPECT_GT(beside, kCount / 2u);
}

}  // namespace
}  // namespace korvo
