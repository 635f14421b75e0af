/*
 * Tests the list-block layout by parsing a small FO snippet, laying out its first list-block into
 * a fresh area tree, and comparing the resulting rectangles, heights and traits with literal
 * numbers. A parent area can be pushed first, which makes it area 0 and gives the list its width;
 * without one the list takes the default page body width of 451276. With the default provisional
 * distances the label is 24000 - 6000 = 18000 wide and the body starts at 24000. Lengths are in
 * millipoints, so 12000 is one line at the default size.
 */
#include "layout/lists/list_layout.hpp"

#include <gtest/gtest.h>

#include "layout/engine/layout_engine.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using test::child_geometries;
using test::geometry;
using test::nth_of_kind;
using test::parse_fo;

// One list item whose label and body each hold a single one-line block, giving the 12000-high
// parts that most cases expect.
const std::string kItem =
    "<fo:list-item><fo:list-item-label><fo:block>1.</fo:block></fo:list-item-label>"
    "<fo:list-item-body><fo:block>one</fo:block></fo:list-item-body></fo:list-item>";

// Keeps the parsed FO tree next to its areas so that traits and node lookups stay tied to the same
// tree; `list` stays 0 when layout fails or yields no area.
struct Laid {
    FoTree tree;
    AreaTree areas;
    AreaId list = 0;
};

// A given parent is pushed before layout, so it becomes area 0 and the list area comes after it. A
// failed or empty result is reported as a test failure and `list` is left at 0, so the caller's
// checks still run against area 0.
Laid lay_out_list(std::string_view body, std::optional<Area> parent = std::nullopt) {
    Laid out;
    out.tree = parse_fo(body);
    std::optional<AreaId> parent_id;
    if (parent) parent_id = push_area(out.areas, *parent);
    IdRegistry registry;
    auto laid = layout_list_block(new_layout_engine(), out.tree, nth_of_kind(out.tree, ElementKind::ListBlock),
                                  out.areas, parent_id, registry);
    if (!laid) {
        ADD_FAILURE() << fmt_conversion_error(laid.error());
    } else if (!*laid) {
        ADD_FAILURE() << "no list area";
    } else {
        out.list = **laid;
    }
    return out;
}

// The label and body areas of every item: the list area's children in pairs.
std::vector<Rect> parts(const Laid& laid) { return child_geometries(laid.areas, laid.list); }

// A Block area that sets only its width, which is the value the list takes as its own width in the
// cases below.
Area parent_of_width(Length width) {
    Area a(AreaType::Block);
    a.width = width;
    return a;
}

// Each case checks the list width and the two part rectangles of `kItem`, with the label first and
// the body second.
TEST(ListBlock, GeometryOfLabelsAndBodies) {
    struct Case {
        const char* name;
        std::string attributes;
        std::optional<Length> parent_width;
        Length list_width;
        Rect label;
        Rect body;
    };
    // The label width is the body start minus the separation, and the body gets the rest of the
    // list width, with a 10000 minimum. For the 2cm/3cm case, 56693 - 85039 = -28346 and 451276 -
    // 56693 = 394583. For 30000, the 6000 left over is raised to 10000. For 400pt, the label is
    // 400000 - 6000 = 394000 and the negative remainder again becomes 10000. A parent width of 0
    // falls back to 451276.
    const Case cases[] = {
        {"default page", "", std::nullopt, 451276, {0, 0, 18000, 12000}, {24000, 0, 427276, 12000}},
        {"negative label width", " provisional-distance-between-starts=\"2cm\" provisional-label-separation=\"3cm\"",
         std::nullopt, 451276, {0, 0, -28346, 12000}, {56693, 0, 394583, 12000}},
        {"parent width", "", 300000, 300000, {0, 0, 18000, 12000}, {24000, 0, 276000, 12000}},
        {"parent of width 0 gives the page's", "", 0, 451276, {0, 0, 18000, 12000}, {24000, 0, 427276, 12000}},
        {"narrow list: body 10pt at least", "", 30000, 30000, {0, 0, 18000, 12000}, {24000, 0, 10000, 12000}},
        {"body start past the width", " provisional-distance-between-starts=\"400pt\"", 100000, 100000,
         {0, 0, 394000, 12000}, {400000, 0, 10000, 12000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Area> parent;
        if (c.parent_width) parent = parent_of_width(*c.parent_width);
        // Every case lays out a single `kItem`, so any difference comes only from the attributes
        // and the parent width.
        Laid laid = lay_out_list("<fo:list-block" + c.attributes + ">" + kItem + "</fo:list-block>", parent);
        EXPECT_EQ(laid.areas[laid.list].width, c.list_width);
        EXPECT_EQ(parts(laid), (std::vector<Rect>{c.label, c.body}));
    }
}

// Item heights stack down the list, and the list height is where the last item ends. Two plain
// items put the second one at y 12000 and give 24000. With spaces of 5pt before and 3pt after, the
// first item sits at 5000 and the next at 5000 + 12000 + 3000 = 20000, so the list is 32000 high.
// An empty list still gets the 10000 minimum.
TEST(ListBlock, ItemsStackAndSetTheListHeight) {
    const std::string label_block = "<fo:list-item-label><fo:block>a</fo:block></fo:list-item-label>";
    const std::string body_block = "<fo:list-item-body><fo:block>b</fo:block></fo:list-item-body>";
    struct Case {
        const char* name;
        std::string content;
        std::vector<Rect> parts;  // label, body, label, body, ...
        Length list_height;
    };
    // Label and body always share the taller part's height. When an item has a second label, the
    // second label's 12000 replaces the first label's 36000.
    const Case cases[] = {
        {"empty list", "", {}, 10000},
        {"one item", kItem, {{0, 0, 18000, 12000}, {24000, 0, 427276, 12000}}, 12000},
        {"two items",
         kItem + kItem,
         {{0, 0, 18000, 12000}, {24000, 0, 427276, 12000}, {0, 12000, 18000, 12000}, {24000, 12000, 427276, 12000}},
         24000},
        {"item without label or body", "<fo:list-item/>", {{0, 0, 18000, 12000}, {24000, 0, 427276, 12000}}, 12000},
        {"taller body sets both heights",
         "<fo:list-item>" + label_block +
             "<fo:list-item-body><fo:block>b</fo:block><fo:block>c</fo:block><fo:block>d</fo:block>"
             "</fo:list-item-body></fo:list-item>",
         {{0, 0, 18000, 36000}, {24000, 0, 427276, 36000}},
         36000},
        {"large font in the label",
         "<fo:list-item><fo:list-item-label><fo:block font-size=\"20pt\">a</fo:block></fo:list-item-label>" +
             body_block + "</fo:list-item>",
         {{0, 0, 18000, 20000}, {24000, 0, 427276, 20000}},
         20000},
        {"a second label replaces the first one's height",
         "<fo:list-item><fo:list-item-label><fo:block>a</fo:block><fo:block>b</fo:block><fo:block>c</fo:block>"
         "</fo:list-item-label>" +
             label_block + body_block + "</fo:list-item>",
         {{0, 0, 18000, 12000}, {24000, 0, 427276, 12000}},
         12000},
        {"item spaces",
         "<fo:list-item space-before=\"5pt\" space-after=\"3pt\">" + label_block + body_block + "</fo:list-item>" +
             kItem,
         {{0, 5000, 18000, 12000}, {24000, 5000, 427276, 12000}, {0, 20000, 18000, 12000}, {24000, 20000, 427276, 12000}},
         32000},
        {"other children take no room", "<fo:block>x</fo:block>" + kItem + "<fo:block>y</fo:block>",
         {{0, 0, 18000, 12000}, {24000, 0, 427276, 12000}}, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Laid laid = lay_out_list("<fo:list-block>" + c.content + "</fo:list-block>");
        EXPECT_EQ(parts(laid), c.parts);
        EXPECT_EQ(laid.areas[laid.list].height, c.list_height);
    }
}

// The list ends at 12000, and the 4pt space-after brings it to 16000. With no parent, `areas[0]`
// is the list area itself.
TEST(ListBlock, SpaceAfterCountsOnlyAboveTheMinimumHeight) {
    EXPECT_EQ(lay_out_list("<fo:list-block space-after=\"4pt\">" + kItem + "</fo:list-block>")
                  .areas[0]
                  .height,
              16000);
    // 0 + 4 pt is below the 10 pt of an empty list.
    EXPECT_EQ(lay_out_list("<fo:list-block space-after=\"4pt\"/>").areas[0].height, 10000);
}

// Blocks inside the body stack at y 0, 12000 and 22000, because the 10pt block is only 10000 high.
// This makes the body part 12000 + 10000 + 12000 = 34000 high.
TEST(ListBlock, BlocksOfLabelAndBodyStackInsideTheirParts) {
    Laid laid = lay_out_list(
        "<fo:list-block><fo:list-item><fo:list-item-label><fo:block>1.</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block>a</fo:block><fo:block font-size=\"10pt\">b</fo:block>"
        "<fo:block>c</fo:block></fo:list-item-body></fo:list-item></fo:list-block>");
    const auto items = area_children(laid.areas, laid.list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(child_geometries(laid.areas, items[0]), (std::vector<Rect>{{0, 0, 18000, 12000}}));
    EXPECT_EQ(child_geometries(laid.areas, items[1]),
              (std::vector<Rect>{{0, 0, 427276, 12000}, {0, 12000, 427276, 10000}, {0, 22000, 427276, 12000}}));
    EXPECT_EQ(laid.areas[items[1]].height, 34000);
}

TEST(ListBlock, TakesOnlyColourAndBackgroundFromTheListBlock) {
    Laid laid = lay_out_list(
        "<fo:list-block color=\"#ff0000\" background-color=\"#00ff00\" font-size=\"20pt\">" + kItem +
        "</fo:list-block>");
    // The list area carries colour and background, but not the 20pt font size, which stays unset.
    const Traits& t = laid.areas.traits(laid.list);
    EXPECT_EQ(t.color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(t.background_color, (Color{0, 255, 0, 255}));
    EXPECT_EQ(t.font_size, std::nullopt);
    // Labels and bodies carry the unset traits.
    for (AreaId part : area_children(laid.areas, laid.list)) EXPECT_EQ(laid.areas.traits(part).color, std::nullopt);
}

// Only the list-block is laid out, with no parent area, so the blue here must come from the
// block-container in the FO tree rather than from any area.
TEST(ListBlock, InheritedColourIsTaken) {
    // The block-container gives the colour; the list block inherits it.
    Laid laid = lay_out_list("<fo:block-container color=\"#0000ff\"><fo:list-block/></fo:block-container>");
    EXPECT_EQ(laid.areas.traits(laid.list).color, (Color{0, 0, 255, 255}));
}

// The parent is pushed first and becomes area 0. The list then records it as its parent and is
// that parent's only child.
TEST(ListBlock, AreasAreAppendedUnderTheParent) {
    Laid laid = lay_out_list("<fo:list-block>" + kItem + "</fo:list-block>", parent_of_width(200000));
    EXPECT_EQ(laid.areas[laid.list].parent, std::optional<AreaId>(0));
    EXPECT_EQ(area_children(laid.areas, 0), std::vector<AreaId>{laid.list});
}

// 2000000pt is 2e9 millipoints, so the first item starts at 2000000000. The second would start at
// 2e9 + 12000 + 2e9, which exceeds the 32-bit range, so both its y and the list height stop at
// 2147483647. Each empty item still gives two parts, which makes four children in total.
TEST(ListBlock, HeightsSaturate) {
    // Two items pushed far down by their spaces stop at the largest length.
    Laid laid = lay_out_list(
        "<fo:list-block><fo:list-item space-before=\"2000000pt\"/><fo:list-item space-before=\"2000000pt\"/>"
        "</fo:list-block>");
    const auto kids = area_children(laid.areas, laid.list);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(laid.areas[kids[0]].y, 2000000000);
    EXPECT_EQ(laid.areas[kids[2]].y, 2147483647);
    EXPECT_EQ(laid.areas[laid.list].height, 2147483647);
}

TEST(ListBlock, Errors) {
    FoTree tree = parse_fo("<fo:list-block>" + kItem + "</fo:list-block>");
    AreaTree areas;
    IdRegistry registry;
    const LayoutEngine engine = new_layout_engine();

    // The area tree is still empty, so parent area 5 cannot be found and the call fails before any
    // layout happens.
    auto missing_parent = layout_list_block(engine, tree, 1, areas, AreaId{5}, registry);
    ASSERT_FALSE(missing_parent);
    EXPECT_EQ(fmt_conversion_error(missing_parent.error()), "Parent area 5 does not exist");

    auto missing_node = layout_list_block(engine, tree, 99, areas, std::nullopt, registry);
    ASSERT_FALSE(missing_node);
    EXPECT_EQ(fmt_conversion_error(missing_node.error()), "Node Node(99) not found");

    // A list area is pushed first so that the next call fails only because node 99 is missing.
    Area list(AreaType::Block);
    const AreaId list_id = push_area(areas, list);
    auto missing_item = layout_list_item(tree, 99, areas, list_id, 0, {}, registry);
    ASSERT_FALSE(missing_item);
    EXPECT_EQ(fmt_conversion_error(missing_item.error()), "Node Node(99) not found");

    // The item node exists this time, but area 42 does not, so the missing parent area is the
    // error reported.
    auto missing_list_area = layout_list_item(tree, nth_of_kind(tree, ElementKind::ListItem), areas, 42, 0, {}, registry);
    ASSERT_FALSE(missing_list_area);
    EXPECT_EQ(fmt_conversion_error(missing_list_area.error()), "Parent area 42 does not exist");
}

}  // namespace
}  // namespace korvo
