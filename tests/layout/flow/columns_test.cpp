/*
 * Tests multi-column flows: the column width after gaps, when a block moves to the next column,
 * how breaks act between columns, and ColumnState on its own. short_page_flow lays blocks out on a
 * 400pt by 100pt body region, so overflow comes quickly, and returns the body region's child
 * descriptions. flow_children is used for the default page. Positions are in thousandths of a
 * point.
 */
#include <gtest/gtest.h>

#include "layout/flow/columns.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// A 400pt wide page whose body region fills it and is 100pt high.
constexpr std::string_view kShortPage = R"(
  <fo:simple-page-master master-name="p" page-width="400pt" page-height="100pt"><fo:region-body/></fo:simple-page-master>)";

// Wrapping the flow in a page sequence on master p is what gives it the short page.
Lines short_page_flow(std::string_view blocks, std::string_view flow_attributes) {
    AreaTree areas = lay_out(document(
        "<fo:page-sequence master-reference=\"p\">" + flow(blocks, flow_attributes) + "</fo:page-sequence>", kShortPage));
    return describe_children(areas, body_region(areas));
}

TEST(Columns, WidthLeavesTheGapsAndIndentsApply) {
    // (451276 - 12000) / 2 = 219638; the second column starts 231638 in.
    std::string blocks;
    for (int i = 0; i < 59; ++i) blocks += "<fo:block/>";
    blocks += R"(<fo:block start-indent="10pt" end-indent="4pt">x</fo:block>)";
    Lines got = flow_children(blocks, "column-count=\"2\"");
    ASSERT_EQ(got.size(), 60u);
    EXPECT_EQ(got.front(), "Block 0,0 219638x12000");
    // 57 x 12000 = 684000; 58 blocks fit in the 697890-high column, so the 59th moves over.
    EXPECT_EQ(got[57], "Block 0,684000 219638x12000");
    EXPECT_EQ(got[58], "Block 231638,0 219638x12000");
    // Indents shift and narrow the block inside its column: x is 231638 + 10000, and the width is
    // 219638 - 10000 - 4000 = 205638.
    EXPECT_EQ(got[59], "Block 241638,12000 205638x12000");
}

TEST(Columns, OverflowMovesToTheNextColumnCountingBothSpaces) {
    // Each block takes 24000 with both spaces kept, so the first four sit at y 6000, 30000, 54000
    // and 78000. In the new column the first block's space-before is dropped and it starts at y 0.
    std::string blocks;
    for (int i = 0; i < 6; ++i) blocks += R"(<fo:block space-before="6pt" space-after="6pt">b</fo:block>)";
    // Columns (400000 - 12000) / 2 = 194000 wide; the fourth still fits
    // (72000 + 6000 + 12000 + 6000 = 96000), the fifth does not.
    EXPECT_EQ(short_page_flow(blocks, "column-count=\"2\""),
              (Lines{"Block 0,6000 194000x12000", "Block 0,30000 194000x12000", "Block 0,54000 194000x12000",
                     "Block 0,78000 194000x12000", "Block 206000,0 194000x12000", "Block 206000,24000 194000x12000"}));
}

TEST(Columns, LastColumnRunsPastTheBottom) {
    std::string blocks;
    for (int i = 0; i < 20; ++i) blocks += "<fo:block/>";
    // With no gap the two columns are 200000 wide. 8 blocks (96000) fill the first, and the 12
    // left all go in the last column, the final one at 11 x 12000 = 132000, past the 100000
    // bottom.
    Lines got = short_page_flow(blocks, "column-count=\"2\" column-gap=\"0pt\"");
    ASSERT_EQ(got.size(), 20u);
    EXPECT_EQ(got[7], "Block 0,84000 200000x12000");
    EXPECT_EQ(got[8], "Block 200000,0 200000x12000");
    EXPECT_EQ(got[19], "Block 200000,132000 200000x12000");
}

TEST(Columns, BreaksMoveBetweenColumns) {
    // Three columns of (400000 - 2 x 5000) / 3 = 130000 with 5pt gaps.
    std::string blocks = R"(<fo:block>a</fo:block>
        <fo:block break-before="page" space-before="8pt">b</fo:block>
        <fo:block break-before="column">c</fo:block>
        <fo:block break-after="column" space-after="3pt">d</fo:block>
        <fo:block>e</fo:block>
        <fo:block break-before="even-page">f</fo:block>
        <fo:block break-after="column">g</fo:block>
        <fo:block>h</fo:block>)";
    EXPECT_EQ(short_page_flow(blocks, "column-count=\"3\" column-gap=\"5pt\""),
              (Lines{"Block 0,0 130000x12000",
                     // A page-like break starts the next column and drops the space.
                     "Block 135000,0 130000x12000",
                     // column as break-before does not move.
                     "Block 135000,12000 130000x12000", "Block 135000,24000 130000x12000",
                     // break-after column moved e.
                     "Block 270000,0 130000x12000",
                     // No column after the last: breaks stay in place.
                     "Block 270000,12000 130000x12000", "Block 270000,24000 130000x12000",
                     "Block 270000,36000 130000x12000"}));
}

TEST(Columns, OnlyBlocksBuildAreas) {
    Lines got = flow_children(R"(<fo:float float="left"><fo:block/></fo:float><fo:block clear="both">a</fo:block>)",
                              "column-count=\"2\"");
    // The float builds no area here, and the block starts at 0,0 with the column width.
    EXPECT_EQ(got, (Lines{"Block 0,0 219638x12000"}));
}

TEST(Columns, OnlyAnIntegerAboveOneMakesColumns) {
    for (const char* count : {"1", "auto", "2.5"}) {
        Lines got = flow_children(R"(<fo:float float="left"/><fo:block>a</fo:block>)",
                                  std::string("column-count=\"") + count + "\"");
        // Each of these counts leaves a single column: the left float is a third of the width, and
        // the block beside it starts at 150425 with width 451276 - 150425 = 300851.
        EXPECT_EQ(got, (Lines{"Float 0,0 150425x50000", "Block 150425,0 300851x12000"})) << count;
    }
}

TEST(Columns, StateMovesOnlyWhileAColumnFollows) {
    ColumnState s = ColumnState::for_region(3, 5000, 400000, 100000);
    // (400000 - 2 x 5000) / 3 = 130000.
    EXPECT_EQ(s.column_width, 130000);
    s.current_y = 500;
    // Moving to a following column resets current_y to 0.
    s.next_column();
    EXPECT_EQ(s.current_column, 1);
    EXPECT_EQ(s.current_y, 0);
    s.next_column();
    s.current_y = 700;
    // Column 2 is the last of three, so this call leaves both the column and current_y as they
    // are. Below, (0 - 2147483647) / 2 truncates to -1073741823.
    s.next_column();
    EXPECT_EQ(s.current_column, 2);
    EXPECT_EQ(s.current_y, 700);
    // A huge gap wraps instead of overflowing.
    EXPECT_EQ(ColumnState::for_region(2, 2147483647, 0, 0).column_width, -1073741823);
}

}  // namespace
}  // namespace korvo
