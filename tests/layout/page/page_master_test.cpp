/*
 * Tests how `resolve_page_master` turns a simple-page-master into rectangles for the before,
 * after, start, end and body regions, plus the page size. It uses 595276 x 841890 whenever no
 * master matches. Each table case builds a document containing only masters and compares the whole
 * `PageGeometry` it gets back. Further tests cover where masters are searched for, the name index
 * made while reading compared with a plain search of a hand-built tree, the geometry memo, and a
 * document with many page-sequences.
 */
#include <gtest/gtest.h>

#include "layout/page/page_master.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using test::document;

// With no matching master, the body region is the default page less 72000 on every side: 595276 -
// 144000 = 451276 and 841890 - 144000 = 697890. A parse failure is recorded and yields a
// default-constructed geometry.
PageGeometry geometry_of(std::string_view masters, std::string_view reference) {
    auto tree = parse_fo_document(document("", masters));
    EXPECT_TRUE(tree.has_value());
    if (!tree) return {};
    return resolve_page_master(595276, 841890, *tree, reference);
}

struct MasterCase {
    const char* name;
    const char* masters;
    const char* reference;
    PageGeometry expected;
};

class PageMasterTest : public ::testing::TestWithParam<MasterCase> {};

TEST_P(PageMasterTest, PlacesRegions) {
    const MasterCase& c = GetParam();
    EXPECT_EQ(geometry_of(c.masters, c.reference), c.expected);
}

// before, after, start, end, body, width, height
const MasterCase kMasterCases[] = {
    {"NoMaster", "", "missing",
     {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {72000, 72000, 451276, 697890}, 595276, 841890}},
    {"SizeOnly",
     R"(<fo:simple-page-master master-name="p" page-width="200mm" page-height="100mm"/>)", "p",
     {{0, 0, 566929, 0}, {0, 283465, 566929, 0}, {0, 0, 0, 283465}, {566929, 0, 0, 283465},
      {0, 0, 566929, 283465}, 566929, 283465}},
    {"MarginsExtentAndBodyMargin",
     R"(<fo:simple-page-master master-name="p" margin-top="10pt" margin-bottom="10pt" margin-left="10pt" margin-right="10pt">
          <fo:region-body margin-top="5pt"/><fo:region-before extent="20pt"/></fo:simple-page-master>)",
     "p",
     {{10000, 10000, 575276, 20000}, {10000, 831890, 575276, 0}, {10000, 30000, 0, 801890},
      {585276, 30000, 0, 801890}, {10000, 35000, 575276, 796890}, 595276, 841890}},
    {"EveryRegion",
     R"(<fo:simple-page-master master-name="p" page-width="600pt" page-height="800pt"
            margin-top="10pt" margin-bottom="20pt" margin-left="30pt" margin-right="40pt">
          <fo:region-body margin-top="1pt" margin-bottom="2pt" margin-left="3pt" margin-right="4pt"/>
          <fo:region-before extent="50pt"/><fo:region-after extent="60pt"/>
          <fo:region-start extent="70pt"/><fo:region-end extent="80pt"/></fo:simple-page-master>)",
     "p",
     {{30000, 10000, 530000, 50000}, {30000, 720000, 530000, 60000}, {30000, 60000, 70000, 660000},
      {480000, 60000, 80000, 660000}, {103000, 61000, 373000, 657000}, 600000, 800000}},
    {"LaterRegionOfSameKindWins",
     R"(<fo:simple-page-master master-name="p" page-width="100pt" page-height="100pt">
          <fo:region-before extent="20pt"/><fo:region-before extent="5pt"/></fo:simple-page-master>)",
     "p",
     {{0, 0, 100000, 5000}, {0, 100000, 100000, 0}, {0, 5000, 0, 95000}, {100000, 5000, 0, 95000},
      {0, 5000, 100000, 95000}, 100000, 100000}},
    {"FirstMasterOfTheNameWins",
     R"(<fo:simple-page-master master-name="p" page-width="100pt" page-height="50pt"/>
        <fo:simple-page-master master-name="p" page-width="300pt" page-height="300pt"/>)",
     "p",
     {{0, 0, 100000, 0}, {0, 50000, 100000, 0}, {0, 0, 0, 50000}, {100000, 0, 0, 50000}, {0, 0, 100000, 50000},
      100000, 50000}},
    {"PageSequenceMasterIsNotConsulted",
     R"(<fo:page-sequence-master master-name="p"/>
        <fo:simple-page-master master-name="q" page-width="100pt" page-height="50pt"/>)",
     "p",
     {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {72000, 72000, 451276, 697890}, 595276, 841890}},
    {"NameComparedExactly",
     R"(<fo:simple-page-master master-name="P" page-width="100pt" page-height="50pt"/>)", "p",
     {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {72000, 72000, 451276, 697890}, 595276, 841890}},
    // Sums of document lengths wrap like 32-bit two's complement instead of
    // overflowing: 2e9 + 2e9 millipoints is 4e9 - 2^32.
    {"SumsWrap",
     R"(<fo:simple-page-master master-name="p" page-width="2000000pt" page-height="10pt" margin-left="-2000000pt"/>)",
     "p",
     {{-2000000000, 0, -294967296, 0}, {-2000000000, 10000, -294967296, 0}, {-2000000000, 0, 0, 10000},
      {2000000000, 0, 0, 10000}, {-2000000000, 0, -294967296, 10000}, 2000000000, 10000}},
};

// Each case's name becomes the test suffix, so every name must be a valid, unique identifier.
INSTANTIATE_TEST_SUITE_P(Masters, PageMasterTest, ::testing::ValuesIn(kMasterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageMaster, MasterUnderAnotherElementThanTheFirstNodeIsNotFound) {
    // Only layout-master-sets directly under node 0 are searched.
    std::string doc = document(R"(<fo:block-container><fo:layout-master-set>
        <fo:simple-page-master master-name="p" page-width="100pt" page-height="50pt"/>
        </fo:layout-master-set></fo:block-container>)");
    auto tree = parse_fo_document(doc);
    ASSERT_TRUE(tree.has_value());
    // The master is not found, so the 1000 passed as the default width comes back unchanged.
    EXPECT_EQ(resolve_page_master(1000, 2000, *tree, "p").page_width, 1000);
}

// A read tree finds its masters through an index made while reading; a tree
// built by hand (no index) searches the layout-master-sets. Both must find
// the same master for every name, the first of its name in document order.
TEST(PageMaster, IndexOfAReadTreeFindsWhatTheSearchFinds) {
    const std::string doc = document(
        R"(<fo:page-sequence master-reference="a"/>
        <fo:layout-master-set>
          <fo:simple-page-master master-name="a" page-width="10pt"/>
          <fo:page-sequence-master master-name="b"/>
          <fo:simple-page-master master-name="a" page-width="20pt"/>
          <fo:simple-page-master master-name="" page-width="30pt"/>
          <fo:block><fo:simple-page-master master-name="c" page-width="40pt"/></fo:block>
        </fo:layout-master-set>
        <fo:block-container><fo:layout-master-set>
          <fo:simple-page-master master-name="d" page-width="50pt"/>
        </fo:layout-master-set></fo:block-container>
        <fo:layout-master-set>
          <fo:simple-page-master master-name="b" page-width="60pt"/>
          <fo:simple-page-master master-name="c" page-width="70pt"/>
          <fo:simple-page-master master-name="a" page-width="80pt"/>
        </fo:layout-master-set>)",
        R"(<fo:simple-page-master master-name="e" page-width="90pt"/>)");
    // The same text is parsed twice. The second tree has its index removed, which forces
    // `find_page_master` to search the layout-master-sets, and the loop then requires both paths
    // to agree for every name, including the empty name and one that is not present.
    auto read = parse_fo_document(doc);
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->page_masters);
    auto searched = parse_fo_document(doc);
    ASSERT_TRUE(searched.has_value());
    searched->page_masters.reset();
    for (std::string_view name : {"a", "b", "c", "d", "e", "", "none"}) {
        EXPECT_EQ(find_page_master(*read, name), find_page_master(*searched, name)) << "'" << name << "'";
    }
    // "a" resolves to the first 10pt master rather than the later 20pt or 80pt ones. "b" resolves
    // to the 60pt simple master, skipping the page-sequence-master of that name. "d" sits only
    // under the block-container, so the default 1000 is returned.
    EXPECT_EQ(resolve_page_master(1000, 2000, *read, "a").page_width, 10000);
    EXPECT_EQ(resolve_page_master(1000, 2000, *read, "b").page_width, 60000);
    EXPECT_EQ(resolve_page_master(1000, 2000, *read, "d").page_width, 1000);
}

TEST(PageMaster, AMemoAnswersAsTheMasterDoes) {
    const std::string doc = document(
        "", R"(<fo:simple-page-master master-name="a" page-width="300pt" margin="10pt">
                 <fo:region-body margin="5pt"/><fo:region-before extent="20pt"/></fo:simple-page-master>
               <fo:simple-page-master master-name="b" page-height="400pt"><fo:region-after extent="7pt"/>
               </fo:simple-page-master>)");
    auto tree = parse_fo_document(doc);
    ASSERT_TRUE(tree.has_value());
    // The memo must give the same answers across both rounds and both default sizes. "none" and
    // "b" rely on the default size, so a memo answer given for 1000 x 2000 must not be returned
    // for 3000 x 4000.
    PageGeometryMemo memo;
    // Asked twice each, in turn, and with another default size.
    for (int round = 0; round < 2; ++round) {
        for (std::string_view name : {"a", "b", "none", "a"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(resolve_page_master(1000, 2000, *tree, name, &memo), resolve_page_master(1000, 2000, *tree, name));
            EXPECT_EQ(resolve_page_master(3000, 4000, *tree, name, &memo), resolve_page_master(3000, 4000, *tree, name));
        }
    }
}

TEST(PageMaster, ManyPageSequencesOfAMasterWithManyChildren) {
    // A master of 20,000 region-bodies, the last one with margins, and
    // 20,000 page-sequences of it: every page has the last body's place.
    constexpr int kCount = 20000;
    // Only the final region-body has margins. Every page's body is expected at 3000,3000 with size
    // 200000 - 6000 by 300000 - 6000.
    std::string master = R"(<fo:simple-page-master master-name="m" page-width="200pt" page-height="300pt" margin="0pt">)";
    for (int i = 1; i < kCount; ++i) master += "<fo:region-body/>";
    master += R"(<fo:region-body margin="3pt"/></fo:simple-page-master>)";
    std::string pages;
    for (int i = 0; i < kCount; ++i)
        pages += R"(<fo:page-sequence master-reference="m"><fo:flow flow-name="xsl-region-body"/></fo:page-sequence>)";
    AreaTree areas = test::lay_out(document(pages, master));
    const std::vector<AreaId> shown = test::pages(areas);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kCount));
    // ASSERT stops at the first page that differs, so a failure reports one page rather than
    // 20000.
    for (AreaId page : shown) {
        ASSERT_EQ(areas[page].width, 200000);
        ASSERT_EQ(areas[page].height, 300000);
        const Area& body = areas[test::child_of_kind(areas, page, AreaType::RegionBody)];
        ASSERT_EQ((Rect{body.x, body.y, body.width, body.height}), (Rect{3000, 3000, 194000, 294000}));
    }
}

}  // namespace
}  // namespace korvo
