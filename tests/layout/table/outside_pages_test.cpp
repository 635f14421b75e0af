// Lists and tables that stand outside every page-sequence, through the
// reader and the layout entry as a conversion runs them.
#include <gtest/gtest.h>

#include "support/laid_out_areas.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

using test::describe;
using test::document;
using test::lay_out;

// Every area in arena order: "parent: description", "-" for no parent.
std::vector<std::string> dump(const AreaTree& areas) {
    std::vector<std::string> out;
    for (AreaId id = 0; id < areas.size(); ++id) {
        // A root area prints "-", any other its parent's arena index, so the expected lines spell
        // out the tree's shape.
        std::string line = areas[id].parent ? std::to_string(*areas[id].parent) : "-";
        out.push_back(line + ": " + describe(areas, id));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(OutsidePages, ListBlockUnderTheRoot) {
    const AreaTree areas = lay_out(document(
        "<fo:list-block><fo:list-item><fo:list-item-label><fo:block>1.</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block>one</fo:block></fo:list-item-body></fo:list-item></fo:list-block>"));
    // The item parts come before their contents in arena order: area 1 is the label, 2 the body, 3
    // and 5 their blocks. The body starts at 24000 and takes the rest, 451276 - 24000 = 427276.
    EXPECT_EQ(dump(areas), (Lines{
                               "-: Block 0,0 451276x12000",
                               "0: Block 0,0 18000x12000",
                               "0: Block 24000,0 427276x12000",
                               "1: Block 0,0 18000x12000",
                               "3: Text 0,0 18000x12000 '1.'",
                               "2: Block 0,0 427276x12000",
                               "5: Text 0,0 427276x12000 'one'",
                           }));
}

TEST(OutsidePages, TableInABlockContainerUnderTheRoot) {
    const AreaTree areas = lay_out(document(
        "<fo:block-container><fo:table><fo:table-column column-width=\"100pt\"/>"
        "<fo:table-column column-width=\"200pt\"/>"
        "<fo:table-header><fo:table-row><fo:table-cell number-columns-spanned=\"2\"><fo:block>head</fo:block>"
        "</fo:table-cell></fo:table-row></fo:table-header>"
        "<fo:table-body><fo:table-row><fo:table-cell><fo:block>a</fo:block></fo:table-cell>"
        "<fo:table-cell><fo:block>b</fo:block></fo:table-cell></fo:table-row></fo:table-body>"
        "</fo:table></fo:block-container>"));
    // 100pt and 200pt columns come out as 100000 and 200000, so the header cell spanning both gets
    // 300000, and the body row sits below the 30000-high header row.
    EXPECT_EQ(dump(areas), (Lines{
                               "-: Block 0,0 451276x100000",
                               "0: Block 0,0 300000x30000",
                               "1: Block 0,0 300000x30000",
                               "2: Block 0,0 300000x12000",
                               "3: Text 0,0 300000x12000 'head'",
                               "0: Block 0,30000 300000x30000",
                               "5: Block 0,0 100000x30000",
                               "6: Block 0,0 100000x12000",
                               "7: Text 0,0 100000x12000 'a'",
                               "5: Block 100000,0 200000x30000",
                               "9: Block 0,0 200000x12000",
                               "10: Text 0,0 200000x12000 'b'",
                           }));
}

TEST(OutsidePages, ListAndTableBesideAPageStayOffThePage) {
    const AreaTree areas = lay_out(document(
        "<fo:list-block/><fo:page-sequence master-reference=\"none\"><fo:flow flow-name=\"xsl-region-body\">"
        "<fo:block>text</fo:block></fo:flow></fo:page-sequence><fo:table/>"));
    const auto pages = test::pages(areas);
    // Only the page-sequence makes a page; the list and table still produce areas of their own.
    ASSERT_EQ(pages.size(), 1u);
    // The list comes first, the table after the page; neither hangs under it.
    EXPECT_EQ(describe(areas, 0), "Block 0,0 451276x10000");
    EXPECT_EQ(areas[0].parent, std::nullopt);
    // The table is laid out after the page-sequence, so its area is the last one in the arena.
    const Area& table = areas[areas.size() - 1];
    EXPECT_EQ(table.kind, AreaType::Block);
    EXPECT_EQ(table.height, 100000);
    EXPECT_EQ(table.parent, std::nullopt);
}

TEST(OutsidePages, AnExternalGraphicUnderTheRootBuildsNothing) {
    // Even a readable image: the builder is reached only under a parent area.
    test::TempFolder folder;
    // sizeof gif - 1 drops the null that ends the literal, so the file holds exactly the listed
    // bytes.
    const char gif[] = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    const std::string file = folder.write("image.gif", std::string_view(gif, sizeof gif - 1));
    const AreaTree areas = lay_out(document("<fo:external-graphic src=\"" + file + "\"/>"));
    // Not even a root area: the tree stays empty.
    EXPECT_EQ(areas.size(), 0u);
}

}  // namespace
}  // namespace korvo
