/*
 * Lays out small FO documents and checks the areas built for the first block in the page's body
 * region. The checks use the describe strings, which give kind, x,y, width x height and text. The
 * parameterised cases pin how indents, nested inlines, page numbers, leaders and links turn into
 * pieces. The other tests check which traits pass down into pieces, the keep, break, widow and
 * orphan facts, very deep nesting, and the layout_block and layout_inline calls with their error
 * paths.
 */
#include <gtest/gtest.h>

#include "layout/block/block.hpp"
#include "layout/block/inline.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// The page's first flow block: its area and its pieces.
struct FirstBlock {
    // Holds the laid-out tree, the block's area id and the ids of the block's child pieces.
    AreaTree areas;
    AreaId block = 0;
    std::vector<AreaId> pieces;
};

// On an empty body region this records a test failure and returns an empty FirstBlock, so the
// callers' size assertions fail instead of indexing out of range.
FirstBlock first_block(std::string_view blocks) {
    FirstBlock f;
    f.areas = lay_out(document(page(flow(blocks))));
    auto kids = area_children(f.areas, body_region(f.areas));
    if (kids.empty()) {
        ADD_FAILURE() << "no block";
        return f;
    }
    f.block = kids[0];
    f.pieces = area_children(f.areas, f.block);
    return f;
}

Lines pieces_of(std::string_view blocks) {
    FirstBlock f = first_block(blocks);
    return describe_children(f.areas, f.block);
}

struct PieceCase {
    const char* name;
    const char* block;
    Lines expected;
};

class BlockPiecesTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(BlockPiecesTest, BuildsPieces) { EXPECT_EQ(pieces_of(GetParam().block), GetParam().expected); }

const PieceCase kPieceCases[] = {
    {"TextRunIsOnePieceAcrossTheLine", R"(<fo:block font-size="10pt">Hello</fo:block>)",
     {"Text 0,0 451276x10000 'Hello'"}},
    {"OnlyTheFirstPieceIsIndented", R"(<fo:block text-indent="20pt">a<fo:inline>b</fo:inline>c</fo:block>)",
     {"Text 20000,0 431276x12000 'a'", "Text 0,0 451276x12000 'b'", "Text 0,0 451276x12000 'c'"}},
    {"InlineWithoutChildrenLeavesTheIndent", R"(<fo:block text-indent="20pt"><fo:inline/>x</fo:block>)",
     {"Text 20000,0 431276x12000 'x'"}},
    {"InlineGivesTheIndentToItsFirstChildOnly",
     R"(<fo:block text-indent="5pt"><fo:inline>a<fo:inline>b</fo:inline>c</fo:inline>d</fo:block>)",
     {"Text 5000,0 446276x12000 'a'", "Text 0,0 451276x12000 'b'", "Text 0,0 451276x12000 'c'",
      "Text 0,0 451276x12000 'd'"}},
    {"NestedInlinesStartAtTheirInlinesX",
     R"(<fo:block text-indent="5pt"><fo:inline><fo:inline>a<fo:inline>b</fo:inline></fo:inline>c</fo:inline></fo:block>)",
     {"Text 5000,0 446276x12000 'a'", "Text 5000,0 446276x12000 'b'", "Text 0,0 451276x12000 'c'"}},
    {"InlineWhoseChildrenBuildNothingStillTakesTheIndent",
     R"(<fo:block text-indent="5pt"><fo:inline><fo:block>n</fo:block></fo:inline>x</fo:block>)",
     {"Text 0,0 451276x12000 'x'"}},
    {"NestedBlocksBuildNothing", R"(<fo:block>a<fo:block>nested</fo:block>b</fo:block>)",
     {"Text 0,0 451276x12000 'a'", "Text 0,0 451276x12000 'b'"}},
    {"SkippedKindsKeepTheIndent",
     R"(<fo:block text-indent="7pt"><fo:external-graphic src="x.png"/><fo:character character="c"/><fo:wrapper>w</fo:wrapper><fo:page-number-citation-last ref-id="a"/>t</fo:block>)",
     {"Text 7000,0 444276x12000 't'"}},
    {"PageNumber", R"(<fo:block text-indent="3pt"><fo:page-number/>x</fo:block>)",
     {"Text 3000,0 448276x12000 '1'", "Text 0,0 451276x12000 'x'"}},
    {"CitationOfUnknownIdShowsQuestionMarks",
     R"(<fo:block text-indent="3pt"><fo:page-number-citation ref-id="nowhere"/></fo:block>)",
     {"Text 3000,0 448276x12000 '?\?'"}},
    {"LeaderSpansTheLineAndUsesTheIndent", R"(<fo:block text-indent="9pt"><fo:leader/>x</fo:block>)",
     {"Leader 0,0 451276x12000", "Text 0,0 451276x12000 'x'"}},
    {"LinkChildrenArePieces", R"(<fo:block text-indent="1pt"><fo:basic-link>a<fo:inline>b</fo:inline></fo:basic-link></fo:block>)",
     {"Text 1000,0 450276x12000 'a'", "Text 0,0 451276x12000 'b'"}},
    {"EmptyLinkLeavesTheIndent", R"(<fo:block text-indent="1pt"><fo:basic-link/>x</fo:block>)",
     {"Text 1000,0 450276x12000 'x'"}},
    {"IndentsNarrowTheLine", R"(<fo:block start-indent="10pt" end-indent="5pt" text-indent="6pt">a</fo:block>)",
     {"Text 6000,0 430276x12000 'a'"}},
};

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Pieces, BlockPiecesTest, ::testing::ValuesIn(kPieceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour passes down from an inline to what it holds, while font size and alignment do not. Each
// piece's height is 20000, the block's font size, even for pieces whose own size is 8pt.
TEST(Block, OnlyColourPassesFromAnInlineToWhatItHolds) {
    FirstBlock f = first_block(
        R"(<fo:block color="red" font-size="20pt" text-align="right"><fo:inline color="blue" font-size="8pt" text-align="left">a<fo:inline font-size="30pt">b<fo:inline color="lime">c</fo:inline></fo:inline></fo:inline>d</fo:block>)");
    ASSERT_EQ(f.pieces.size(), 4u);
    struct Expect {
        Color color;
        Length font_size;
        std::uint8_t text_align;
    } expected[] = {
        {{0, 0, 255, 255}, 8000, 0},   // the inline's own traits, its own alignment
        {{0, 0, 255, 255}, 8000, 0},   // a nested inline's size does not count
        {{0, 255, 0, 255}, 8000, 0},   // its colour does
        {{255, 0, 0, 255}, 20000, 1},  // the block's traits with the piece alignment
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Area& a = f.areas[f.pieces[i]];
        const Traits& t = f.areas.traits(f.pieces[i]);
        EXPECT_EQ(t.color, expected[i].color) << i;
        EXPECT_EQ(t.font_size, expected[i].font_size) << i;
        EXPECT_EQ(code_of(t.text_align), expected[i].text_align) << i;
        EXPECT_EQ(a.height, 20000) << i;
    }
}

// When both destinations are given, the external one is recorded. A nested inline inherits its
// link's destination but keeps its own colour, and a link with no destination records none.
TEST(Block, LinksCarryTheirDestination) {
    FirstBlock f = first_block(
        R"(<fo:block text-align="right"><fo:basic-link internal-destination="sec1" external-destination="http://x" color="green">go</fo:basic-link><fo:basic-link internal-destination="sec1">in<fo:inline color="red">side</fo:inline></fo:basic-link><fo:basic-link>none</fo:basic-link></fo:block>)");
    ASSERT_EQ(f.pieces.size(), 4u);
    const Traits& go = f.areas.traits(f.pieces[0]);
    EXPECT_EQ(go.link_destination, "http://x");
    EXPECT_EQ(go.color, (Color{0, 128, 0, 255}));
    EXPECT_EQ(go.text_align, TextAlign::Right);
    EXPECT_EQ(f.areas.traits(f.pieces[1]).link_destination, "sec1");
    EXPECT_EQ(f.areas.traits(f.pieces[2]).link_destination, "sec1");
    EXPECT_EQ(f.areas.traits(f.pieces[2]).color, (Color{255, 0, 0, 255}));
    EXPECT_FALSE(f.areas.traits(f.pieces[3]).link_destination.has_value());
}

// Whether text-align is missing or set to start, every piece gets Left, while the block's own
// traits stay Unset.
TEST(Block, PieceAlignmentIsLeftWhenTheBlockHasNone) {
    for (const char* align : {"", " text-align=\"start\""}) {
        FirstBlock f = first_block(std::string("<fo:block") + align +
                                   "><fo:page-number color=\"red\"/>t<fo:page-number-citation ref-id=\"x\"/></fo:block>");
        ASSERT_EQ(f.pieces.size(), 3u);
        for (AreaId p : f.pieces) EXPECT_EQ(f.areas.traits(p).text_align, TextAlign::Left) << align;
        EXPECT_EQ(f.areas.traits(f.pieces[0]).color, (Color{255, 0, 0, 255}));
        EXPECT_EQ(f.areas.traits(f.block).text_align, TextAlign::Unset);
    }
}

// keep-with-next="5" becomes an integer keep, and break-after="auto" is stored as absent. The
// second, plain block shows the defaults: no keeps, no breaks, and widows and orphans of 2.
TEST(Block, RecordsKeepsBreaksWidowsAndOrphans) {
    FirstBlock f = first_block(
        R"(<fo:block keep-together="always" keep-with-next="5" break-before="page" break-after="auto" widows="3" orphans="4"/><fo:block/>)");
    const BlockFacts& a = f.areas.facts(f.block);
    ASSERT_TRUE(a.keeps.has_value());
    EXPECT_EQ(*a.keeps, (Keeps{Keep::always(), Keep::integer(5), Keep::auto_keep()}));
    EXPECT_EQ(a.break_before, BreakValue::Page);
    EXPECT_FALSE(a.break_after.has_value());
    EXPECT_EQ(a.widows, 3);
    EXPECT_EQ(a.orphans, 4);

    const BlockFacts& plain = f.areas.facts(area_children(f.areas, body_region(f.areas)).at(1));
    EXPECT_FALSE(plain.keeps.has_value());
    EXPECT_FALSE(plain.break_before.has_value());
    EXPECT_EQ(plain.widows, 2);
    EXPECT_EQ(plain.orphans, 2);
}

// The container becomes one Block area whose height comes from its own 9pt font size. Its nested
// block yields no pieces under it.
TEST(Block, BlockContainerIsAnEmptyBlock) {
    FirstBlock f = first_block(R"(<fo:block-container font-size="9pt"><fo:block>inner</fo:block></fo:block-container>)");
    EXPECT_EQ(describe(f.areas, f.block), "Block 0,0 451276x9000");
    EXPECT_TRUE(f.pieces.empty());
}

// Lays out a single text inside 100,001 nested inlines. It checks that the text becomes one piece
// and that the outer inline's red reaches it.
TEST(Block, DeeplyNestedInlinesLayOut) {
    constexpr int kDepth = 100000;
    std::string inner = "<fo:inline color=\"red\">";
    for (int i = 0; i < kDepth; ++i) inner += "<fo:inline>";
    inner += "deep";
    for (int i = 0; i < kDepth; ++i) inner += "</fo:inline>";
    inner += "</fo:inline>";
    FirstBlock f = first_block("<fo:block>" + inner + "</fo:block>");
    ASSERT_EQ(f.pieces.size(), 1u);
    EXPECT_EQ(describe(f.areas, f.pieces[0]), "Text 0,0 451276x12000 'deep'");
    EXPECT_EQ(f.areas.traits(f.pieces[0]).color, (Color{255, 0, 0, 255}));
}

class BlockApiTest : public ::testing::Test {
protected:
    // Area 0 is a RegionBody pushed directly, so the tests have a parent to place blocks under.
    void SetUp() override {
        auto tree = parse_fo_document(document(page(flow("<fo:block id=\"b\">t</fo:block><fo:inline/>"))));
        ASSERT_TRUE(tree.has_value());
        tree_ = std::move(*tree);
        areas_.areas.emplace_back(AreaType::RegionBody);
    }
    // Nodes: 0 root, 1 page-sequence, 2 flow, 3 block, 4 its text, 5 inline.
    FoTree tree_;
    AreaTree areas_;
    IdRegistry registry_;
};

// The arguments are node 3, parent area 0, y 30000 and width 400000. The outer result carries
// errors, and the inner optional holds the new block's id. The block's id attribute "b" is
// registered with the registry's current page number and the new area.
TEST_F(BlockApiTest, PlacesTheBlockAndRegistersItsId) {
    registry_.page_number = 4;
    auto r = layout_block(tree_, 3, areas_, 0, 30000, 400000, registry_);
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(r->has_value());
    EXPECT_EQ(describe(areas_, **r), "Block 0,30000 400000x12000");
    EXPECT_EQ(describe_children(areas_, **r), (Lines{"Text 0,0 400000x12000 't'"}));
    EXPECT_EQ(registry_.page_of("b"), 4u);
    EXPECT_EQ(registry_.area_of("b"), **r);
}

// A node that is not a block gives an empty optional and adds no area. Node ids past the end, for
// both layout_block and layout_inline, fail with a not-found error.
TEST_F(BlockApiTest, OtherKindsGiveNothingAndMissingNodesFail) {
    auto inline_node = layout_block(tree_, 5, areas_, 0, 0, 400000, registry_);
    ASSERT_TRUE(inline_node.has_value());
    EXPECT_FALSE(inline_node->has_value());
    EXPECT_EQ(areas_.size(), 1u);

    auto missing = layout_block(tree_, 6, areas_, 0, 0, 400000, registry_);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(fmt_conversion_error(missing.error()), "Node Node(6) not found");

    StyleMemo styles;
    BuildContext ctx{tree_, areas_, registry_, styles};
    auto missing_inline = layout_inline(ctx, 60, 0, 1000, 1000, kUnsetStyle, 0);
    ASSERT_FALSE(missing_inline.has_value());
    EXPECT_EQ(fmt_conversion_error(missing_inline.error()), "Node Node(60) not found");
}

// With a parent id that does not exist, the block area is still pushed (so the size is 2), but it
// stays without a parent.
TEST_F(BlockApiTest, MissingParentFailsAndLeavesTheAreaUnlinked) {
    auto r = layout_block(tree_, 3, areas_, 9, 0, 400000, registry_);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(fmt_conversion_error(r.error()), "Parent area 9 does not exist");
    ASSERT_EQ(areas_.size(), 2u);
    EXPECT_FALSE(areas_[1].parent.has_value());
}

}  // namespace
}  // namespace korvo
