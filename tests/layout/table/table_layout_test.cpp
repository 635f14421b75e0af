/*
 * Lays out small fo:table documents through layout_table and layout_table_rows and checks the
 * table, row and cell areas they build. The tests cover how column widths come from table-column
 * elements and table settings, how cells span and are placed, how header, body and footer sections
 * stack, and how failures are reported. Each document goes through parse_fo, then layout with a
 * fresh engine into an empty area tree. Laid keeps both trees so expectations can walk from the
 * table area to its rows and from each row to its cells. Lengths are in thousandths of a point, so
 * 100pt is 100000, and every row here comes out 30000 high.
 */
#include "layout/table/table_layout.hpp"

#include <gtest/gtest.h>

#include "layout/engine/layout_engine.hpp"
#include "layout/table/table_rows.hpp"
#include "support/laid_out_areas.hpp"

namespace korvo {
namespace {

using test::child_geometries;
using test::geometry;
using test::nth_of_kind;
using test::parse_fo;
using G = std::vector<Rect>;

// Result of one table layout; table stays 0 when layout_table reported an error or built no table
// area.
struct Laid {
    FoTree tree;
    AreaTree areas;
    AreaId table = 0;

    // Row areas are the table area's direct children, and cell areas are the row areas' children
    // with geometry relative to their row, which is why every expected cell has y 0.
    std::vector<AreaId> rows() const { return area_children(areas, table); }
    G row_geometries() const { return child_geometries(areas, table); }
    // The cells of every row, row after row.
    G cells() const {
        G out;
        // Flattens in row order, so a cell that spans rows appears once, under the row that starts
        // it.
        for (AreaId row : rows()) {
            for (const Rect& g : child_geometries(areas, row)) out.push_back(g);
        }
        return out;
    }
};

// layout_table yields an error, an empty result when no table area was made, or the table area's
// id. Either failure is recorded as a non-fatal test failure, so the caller's expectations still
// run.
Laid lay_out_table(const std::string& body) {
    Laid out;
    out.tree = parse_fo(body);
    IdRegistry registry;
    // No parent area is given, so the table area becomes a root of the area tree; the element laid
    // out is the first Table node in the parsed tree.
    auto laid = layout_table(new_layout_engine(), out.tree, nth_of_kind(out.tree, ElementKind::Table), out.areas,
                             std::nullopt, registry);
    if (!laid || !*laid) {
        ADD_FAILURE() << (laid ? "no table area" : fmt_conversion_error(laid.error()));
    } else {
        out.table = **laid;
    }
    return out;
}

// The attributes are pasted straight after the element name, so any text passed in must begin with
// a space.
std::string cell(const std::string& attributes = "") {
    return "<fo:table-cell" + attributes + "><fo:block>x</fo:block></fo:table-cell>";
}
std::string row(const std::string& cells) { return "<fo:table-row>" + cells + "</fo:table-row>"; }
std::string body(const std::string& rows) { return "<fo:table-body>" + rows + "</fo:table-body>"; }
// An empty width writes no column-width attribute at all, which is how the tests ask for a column
// with no written width.
std::string column(const std::string& width) {
    return width.empty() ? "<fo:table-column/>" : "<fo:table-column column-width=\"" + width + "\"/>";
}

TEST(Table, ColumnWidthsFromTheTableColumns) {
    struct Case {
        const char* name;
        std::string table_attributes;
        std::string columns;
        G cells;  // one row with one cell per column
    };
    const std::string two = cell() + cell();
    // With no usable column, the single cell gets the whole width of 451276. Separate-model
    // spacing of 2pt makes it 4000 narrower (447276), while the collapsing model ignores the
    // spacing. Fixed layout splits the width evenly, 2 × 225638. Proportional units 1 and 3 share
    // it as 112819 and 338457. Beside a fixed 100pt column, the one proportional column takes the
    // rest: 451276 - 100000 = 351276.
    const Case cases[] = {
        {"no columns", "", "", {{0, 0, 451276, 30000}}},
        {"spacing in the separate model", " border-spacing=\"2pt\"", "", {{0, 0, 447276, 30000}}},
        {"spacing in the collapsing model", " border-spacing=\"2pt\" border-collapse=\"collapse\"", "",
         {{0, 0, 451276, 30000}}},
        {"fixed widths", "", column("100pt") + column("200pt"), {{0, 0, 100000, 30000}, {100000, 0, 200000, 30000}}},
        {"unmeasured automatic columns", "", column("") + column("auto"),
         {{0, 0, 0, 30000}, {0, 0, 0, 30000}}},
        {"automatic columns in fixed layout", " table-layout=\"fixed\"", column("") + column(""),
         {{0, 0, 225638, 30000}, {225638, 0, 225638, 30000}}},
        {"written auto layout", " table-layout=\"auto\"", column("") + column(""),
         {{0, 0, 0, 30000}, {0, 0, 0, 30000}}},
        {"proportional columns", " table-layout=\"fixed\"",
         column("proportional-column-width(1)") + column("proportional-column-width(3)"),
         {{0, 0, 112819, 30000}, {112819, 0, 338457, 30000}}},
        {"proportional beside fixed", "", column("100pt") + column("proportional-column-width(2)"),
         {{0, 0, 100000, 30000}, {100000, 0, 351276, 30000}}},
        {"a percentage gives no column", "", column("10%") + column("50pt"),
         {{0, 0, 50000, 30000}}},
        {"only percentages: one column", "", column("10%"), {{0, 0, 451276, 30000}}},
    };
    // Automatic columns outside fixed layout come out 0 wide, both at x 0, whether the layout is
    // the initial one or written as auto. A percentage column is dropped entirely, and a table
    // whose only column is a percentage falls back to one full-width column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has one row of two cells; when there are fewer columns than cells the surplus
        // cell builds no area, which is why the single-column cases expect one cell.
        Laid laid = lay_out_table("<fo:table" + c.table_attributes + ">" + c.columns + body(row(two)) + "</fo:table>");
        EXPECT_EQ(laid.cells(), c.cells);
        // The table area's geometry is the same in every case, the full width and a height of
        // 100000, whatever the columns.
        EXPECT_EQ(geometry(laid.areas, laid.table), (Rect{0, 0, 451276, 100000}));
    }
}

// Written keywords and the codes of initial values: auto's code is automatic
// layout, collapse's code collapses.
TEST(Table, LayoutAndCollapseKeywords) {
    struct Case {
        PropertyValue value;
        bool fixed_or_collapse;
    };
    // fixed_layout is true only for the fixed cases, whether fixed is written as text or given as
    // a keyword code. The initial value, the other code and automatic all give automatic layout.
    const Case layouts[] = {
        {initial_value(PropertyId::TableLayout), false}, {PropertyValue::from_enum(9), false},
        {PropertyValue::automatic(), false},             {PropertyValue::from_enum(28), true},
        {PropertyValue::from_string("fixed"), true},
    };
    for (const Case& c : layouts) {
        SCOPED_TRACE(format_property_value(c.value));
        PropertyList list;
        list.set(PropertyId::TableLayout, c.value);
        EXPECT_EQ(read_table_setup(&list, 1000).fixed_layout, c.fixed_or_collapse);
    }
    // For border-collapse, only the written text collapse and its code give the collapsing model;
    // separate, the initial value and the other code keep the separate model.
    const Case collapses[] = {
        {initial_value(PropertyId::BorderCollapse), false}, {PropertyValue::from_enum(28), true},
        {PropertyValue::from_string("collapse"), true},     {PropertyValue::from_string("separate"), false},
        {PropertyValue::from_enum(9), false},
    };
    for (const Case& c : collapses) {
        SCOPED_TRACE(format_property_value(c.value));
        PropertyList list;
        list.set(PropertyId::BorderCollapse, c.value);
        EXPECT_EQ(read_table_setup(&list, 1000).settings.collapse, c.fixed_or_collapse);
    }
}

TEST(Table, CellsSpanColumnsAndRows) {
    const std::string cols = column("100pt") + column("200pt");
    struct Case {
        const char* name;
        std::string rows;
        G row_areas;
        G cells;
    };
    // Columns are 100pt and 200pt, so a cell in column 0 is 100000 wide at x 0 and one in column 1
    // is 200000 wide at x 100000. A two-row span is 60000 high, and since that cell still covers
    // column 0, the next row's first cell starts in column 1.
    const Case cases[] = {
        {"column span", row(cell(" number-columns-spanned=\"2\"")), {{0, 0, 300000, 30000}},
         {{0, 0, 300000, 30000}}},
        {"row span pushes the next row's first cell",
         row(cell(" number-rows-spanned=\"2\"") + cell()) + row(cell() + cell()),
         {{0, 0, 300000, 30000}, {0, 30000, 300000, 30000}},
         {{0, 0, 100000, 60000}, {100000, 0, 200000, 30000}, {100000, 0, 200000, 30000}}},
        {"extra cells build nothing", row(cell() + cell() + cell()), {{0, 0, 300000, 30000}},
         {{0, 0, 100000, 30000}, {100000, 0, 200000, 30000}}},
        {"span past the last column is cut", row(cell() + cell(" number-columns-spanned=\"5\"")),
         {{0, 0, 300000, 30000}}, {{0, 0, 100000, 30000}, {100000, 0, 200000, 30000}}},
        {"a stray block takes a grid row but no room",
         row(cell(" number-rows-spanned=\"3\"")) + "<fo:block>stray</fo:block>" + row(cell()),
         {{0, 0, 300000, 30000}, {0, 30000, 300000, 30000}},
         {{0, 0, 100000, 90000}, {100000, 0, 200000, 30000}}},
        {"an empty row", "<fo:table-row/>" + row(cell()), {{0, 0, 300000, 30000}, {0, 30000, 300000, 30000}},
         {{0, 0, 100000, 30000}}},
        {"non-cell children of a row do not move the cursor", row("<fo:block>b</fo:block>" + cell()),
         {{0, 0, 300000, 30000}}, {{0, 0, 100000, 30000}}},
    };
    // Row areas stay as wide as all columns together, 300000, even when the row has no cell or a
    // cut span. A stray block between rows takes one of the three spanned grid rows yet adds no
    // row area, so the spanning cell is 90000 high over only two row areas.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Laid laid = lay_out_table("<fo:table>" + cols + body(c.rows) + "</fo:table>");
        EXPECT_EQ(laid.row_geometries(), c.row_areas);
        EXPECT_EQ(laid.cells(), c.cells);
    }
}

TEST(Table, SpanValues) {
    const std::string cols = column("100pt") + column("200pt") + column("300pt");
    struct Case {
        const char* value;
        Length width;   // as number-columns-spanned
        Length height;  // as number-rows-spanned
    };
    // The same text is written as a column span on the first row and a row span on the second.
    // Fractions truncate, so 2.7 spans 2, and zero, negatives, NaN, words and lengths count as 1.
    // Infinity and values past the int range span all three columns (600000 wide), and the row
    // span's height saturates at 2147483647 instead of overflowing.
    const Case cases[] = {
        {"2", 300000, 60000},        {"2.7", 300000, 60000},  {"0", 100000, 30000},
        {"-3", 100000, 30000},       {"nan", 100000, 30000},  {"inf", 600000, 2147483647},
        {"1e300", 600000, 2147483647}, {"2147483648", 600000, 2147483647}, {"-1e300", 100000, 30000},
        {"two", 100000, 30000},      {"3pt", 100000, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string v = c.value;
        Laid laid = lay_out_table("<fo:table>" + cols +
                                  body(row(cell(" number-columns-spanned=\"" + v + "\"")) +
                                       row(cell(" number-rows-spanned=\"" + v + "\""))) +
                                  "</fo:table>");
        const G cells = laid.cells();
        // Stops the case before indexing if either cell was not built.
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0].width, c.width);
        EXPECT_EQ(cells[1].height, c.height);
    }
}

TEST(Table, SectionsStackHeaderBodiesFooter) {
    const std::string one_row = row(cell());
    // The footer is written first and still comes last; of two headers the
    // last one counts.
    Laid laid = lay_out_table(
        "<fo:table><fo:table-footer>" + one_row + "</fo:table-footer>" +
        "<fo:table-header>" + row(cell() + cell()) + "</fo:table-header>" +
        "<fo:table-header>" + one_row + "</fo:table-header>" + body(one_row) + body(one_row) + "</fo:table>");
    // Rows come out header, body, body, footer at 30000 steps, each one column of the full width;
    // the two-cell header leaves no row at all. The table area is still 100000 high although its
    // rows reach 120000.
    EXPECT_EQ(laid.row_geometries(), (G{{0, 0, 451276, 30000},
                                       {0, 30000, 451276, 30000},
                                       {0, 60000, 451276, 30000},
                                       {0, 90000, 451276, 30000}}));
    EXPECT_EQ(laid.areas[laid.table].height, 100000);
}

TEST(Table, BlocksOfACellAllSitAtItsTop) {
    Laid laid = lay_out_table("<fo:table>" + column("100pt") + column("200pt") +
                              body(row(cell() + "<fo:table-cell><fo:block>a</fo:block><fo:block font-size=\"20pt\">b"
                                                "</fo:block><fo:inline>c</fo:inline></fo:table-cell>")) +
                              "</fo:table>");
    // The second cell of the only row holds a 12pt block and a 20pt block. Each child area has y 0
    // and the cell's 200000 width, and the fo:inline adds no child area of its own.
    const AreaId second = area_children(laid.areas, laid.rows()[0])[1];
    EXPECT_EQ(child_geometries(laid.areas, second), (G{{0, 0, 200000, 12000}, {0, 0, 200000, 20000}}));
}

TEST(Table, BackgroundsOfTableAndCells) {
    Laid laid = lay_out_table(
        "<fo:table background-color=\"#ff0000\" color=\"#00ff00\">" +
        body("<fo:table-row background-color=\"#0000ff\">" + cell(" background-color=\"#00ff00\"") + "</fo:table-row>") +
        "</fo:table>");
    // The table area keeps its background colour but not its color. The row's background is not
    // put on the row area, while the cell's own background is.
    const Traits& table = laid.areas.traits(laid.table);
    EXPECT_EQ(table.background_color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(table.color, std::nullopt);
    const AreaId row_area = laid.rows()[0];
    EXPECT_EQ(laid.areas.traits(row_area).background_color, std::nullopt);
    EXPECT_EQ(laid.areas.traits(area_children(laid.areas, row_area)[0]).background_color, (Color{0, 255, 0, 255}));
    // A cell without a background of its own gets the initial transparent one.
    Laid plain = lay_out_table("<fo:table>" + body(row(cell())) + "</fo:table>");
    EXPECT_EQ(plain.areas.traits(area_children(plain.areas, plain.rows()[0])[0]).background_color,
              (Color{0, 0, 0, 0}));
}

TEST(Table, RowsStopAtTheLargestLength) {
    // A section that starts 2 rows above the largest length.
    FoTree tree = parse_fo("<fo:table>" + body(row(cell()) + row(cell()) + row(cell()) + row(cell())) + "</fo:table>");
    AreaTree areas;
    const AreaId table = push_area(areas, Area(AreaType::Block));
    IdRegistry registry;
    const std::vector<Length> widths{1000};
    // Lays the body straight into a bare block area at y 2147430000 with one 1000-wide column. Row
    // tops step by 30000 until the next one would pass 2147483647, then stay clamped there. The
    // returned bottom of the section is that same largest value.
    auto below = layout_table_rows(tree, nth_of_kind(tree, ElementKind::TableBody), areas, table, 2147430000, widths,
                                   registry);
    ASSERT_TRUE(below);
    EXPECT_EQ(*below, 2147483647);
    EXPECT_EQ(child_geometries(areas, table), (G{{0, 2147430000, 1000, 30000},
                                                {0, 2147460000, 1000, 30000},
                                                {0, 2147483647, 1000, 30000},
                                                {0, 2147483647, 1000, 30000}}));
}

TEST(Table, ManyColumnsAndRowsWithoutAGrid) {
    // 25,000 columns of 1 pt and 25,000 rows; the first cell covers column 0
    // of every row, so each later row's cell lands in column 1.
    constexpr int kSize = 25000;
    std::string doc = "<fo:table>";
    for (int i = 0; i < kSize; ++i) doc += "<fo:table-column column-width=\"1pt\"/>";
    doc += "<fo:table-body>" + row("<fo:table-cell number-rows-spanned=\"25000\"/><fo:table-cell/>");
    for (int i = 1; i < kSize; ++i) doc += "<fo:table-row><fo:table-cell number-columns-spanned=\"3\"/></fo:table-row>";
    doc += "</fo:table-body></fo:table>";
    Laid laid = lay_out_table(doc);
    const std::vector<AreaId> rows = laid.rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSize));
    // The row-spanned cell is 25000 × 30000 = 750000000 high, and the second cell of the first row
    // sits in column 1 at x 1000.
    EXPECT_EQ(child_geometries(laid.areas, rows[0]), (G{{0, 0, 1000, 750000000}, {1000, 0, 1000, 30000}}));
    // Every later row's three-column span starts at column 1, x 1000, since column 0 stays
    // covered; the last row sits at 24999 × 30000 = 749970000 and is as wide as all columns, 25000
    // × 1000.
    EXPECT_EQ(child_geometries(laid.areas, rows[kSize - 1]), (G{{1000, 0, 3000, 30000}}));
    EXPECT_EQ(geometry(laid.areas, rows[kSize - 1]), (Rect{0, 749970000, 25000000, 30000}));
}

TEST(Table, ManyColumnsAndManySections) {
    // 20,000 columns of 1 pt and 20,000 bodies of one row: each body's cells
    // start again at column 0, whatever the bodies before them covered.
    constexpr int kSize = 20000;
    std::string doc = "<fo:table>";
    for (int i = 0; i < kSize; ++i) doc += "<fo:table-column column-width=\"1pt\"/>";
    const std::string spanning = row(cell(" number-columns-spanned=\"2\" number-rows-spanned=\"5\"") + cell());
    const std::string wide = row(cell(" number-columns-spanned=\"100000\""));
    // Even bodies hold a cell spanning 2 columns and 5 rows beside a plain cell; odd bodies hold
    // one cell spanning 100000 columns.
    for (int i = 0; i < kSize; ++i) doc += body(i % 2 == 0 ? spanning : wide);
    doc += "</fo:table>";
    Laid laid = lay_out_table(doc);
    const std::vector<AreaId> rows = laid.rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSize));
    // Every 997th row is checked, and because 997 is odd the samples alternate between even and
    // odd bodies.
    for (int i = 0; i < kSize; i += 997) {
        SCOPED_TRACE(i);
        // Rows stack body after body at i × 30000. The 5-row span of an even body (150000 high)
        // shifts nothing in the next body, and the 100000-column span is cut to all 20000 columns,
        // 20000000 wide.
        EXPECT_EQ(geometry(laid.areas, rows[i]), (Rect{0, i * 30000, 20000000, 30000}));
        const G want = i % 2 == 0 ? G{{0, 0, 2000, 150000}, {2000, 0, 1000, 30000}} : G{{0, 0, 20000000, 30000}};
        EXPECT_EQ(child_geometries(laid.areas, rows[i]), want);
    }
}

TEST(Table, Errors) {
    FoTree tree = parse_fo("<fo:table>" + body(row(cell())) + "</fo:table>");
    const LayoutEngine engine = new_layout_engine();
    AreaTree areas;
    IdRegistry registry;

    // The area tree is still empty here, so no parent area 7 can exist.
    auto missing_parent = layout_table(engine, tree, 1, areas, AreaId{7}, registry);
    ASSERT_FALSE(missing_parent);
    EXPECT_EQ(fmt_conversion_error(missing_parent.error()), "Parent area 7 does not exist");

    auto missing_node = layout_table(engine, tree, 50, areas, std::nullopt, registry);
    ASSERT_FALSE(missing_node);
    EXPECT_EQ(fmt_conversion_error(missing_node.error()), "Node Node(50) not found");

    const std::vector<Length> widths{100000};
    auto missing_section = layout_table_rows(tree, 50, areas, 0, 0, widths, registry);
    ASSERT_FALSE(missing_section);
    EXPECT_EQ(fmt_conversion_error(missing_section.error()), "Node Node(50) not found");

    // The size is taken just before the call, so the check counts only what this failing call
    // adds.
    const std::size_t before = areas.size();
    auto missing_table_area = layout_table_rows(tree, nth_of_kind(tree, ElementKind::TableBody), areas, 99, 0,
                                                widths, registry);
    ASSERT_FALSE(missing_table_area);
    EXPECT_EQ(fmt_conversion_error(missing_table_area.error()), "Parent area 99 does not exist");
    EXPECT_EQ(areas.size(), before + 1);  // the row area stays, unlinked

    // A section without children leaves y as it was.
    FoTree empty = parse_fo("<fo:table><fo:table-body/></fo:table>");
    // Area 0 exists by now, because the tree holds at least the area the previous call left
    // behind.
    auto unchanged = layout_table_rows(empty, nth_of_kind(empty, ElementKind::TableBody), areas, 0, 1234, widths,
                                       registry);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(*unchanged, 1234);
}

}  // namespace
}  // namespace korvo
