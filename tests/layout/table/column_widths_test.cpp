/*
 * Checks the two ways of resolving table column widths against expected length vectors.
 * resolve_column_widths weighs fixed, proportional and measured automatic columns, while
 * fixed_column_widths ignores the measurements. Each case's settings, as the cases read them, are
 * table width, spacing and whether borders collapse. Spacing is taken once more than there are
 * columns unless borders collapse: one column with spacing 2000 gets 451276 - 4000 = 447276.
 */
#include "layout/table/column_widths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvo {
namespace {

using W = std::vector<Length>;
// Short builders for the three column kinds; automatic takes a measured minimum and maximum, both
// 0 for a column that was never measured.
ColumnWidth fixed(Length w) { return ColumnWidth::fixed(w); }
ColumnWidth prop(double f) { return ColumnWidth::proportional(f); }
ColumnWidth automatic(Length min = 0, Length max = 0) { return ColumnWidth::automatic(min, max); }

constexpr Length kPage = 451276;  // the default page less two inches
// These values make a factor sum unusable; the cases expect 0 for every proportional column then.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of a table-driven test: a name that SCOPED_TRACE shows on failure, the inputs, and the
// widths expected in column order.
struct Case {
    const char* name;
    TableSettings settings;
    std::vector<ColumnWidth> columns;
    W expected;
};

// Room above the minimums is shared by range. With 130000, minimums 10000 and 20000 and ranges
// 100000 and 20000, the columns get 93333 and 36667, still adding up to 130000. Minimums above the
// width scale down instead: 400000 into 300000 gives 225000 and 75000.
TEST(ResolveColumnWidths, AutomaticLayout) {
    const Case cases[] = {
        {"one proportional column", {kPage, 0, false}, {prop(1)}, {451276}},
        {"spacing around one column", {kPage, 2000, false}, {prop(1)}, {447276}},
        {"collapsed borders take no spacing", {kPage, 2000, true}, {prop(1)}, {451276}},
        {"fixed widths", {kPage, 0, false}, {fixed(100000), fixed(200000)}, {100000, 200000}},
        {"fixed widths beyond the table", {100000, 0, false}, {fixed(100000), fixed(200000)}, {100000, 200000}},
        {"proportional share of the rest",
         {500000, 0, false},
         {fixed(100000), prop(1), prop(3)},
         {100000, 100000, 300000}},
        {"proportional 1 to 3 with spacing", {kPage, 1000, false}, {prop(1), prop(3)}, {112069, 336207}},
        {"automatic columns get nothing beside proportional ones", {kPage, 0, false}, {prop(1), automatic(0, 50000)},
         {451276, 0}},
        {"factors adding up to 0 leave the room to automatic columns",
         {kPage, 0, false},
         {prop(0), automatic(0, 50000)},
         {0, 50000}},
        {"factors adding up to 0 and no automatic column", {kPage, 0, false}, {prop(1), prop(-1)}, {0, 0}},
        {"not-a-number factor", {kPage, 0, false}, {prop(kNan), prop(1)}, {0, 0}},
        {"infinite factor", {kPage, 0, false}, {prop(kInf), prop(1)}, {0, 0}},
        {"huge factor", {kPage, 0, false}, {prop(1e300), prop(1)}, {451276, 0}},
        {"unmeasured automatic columns", {kPage, 0, false}, {automatic(), automatic()}, {0, 0}},
        {"room for every maximum", {kPage, 0, false}, {automatic(0, 100000), automatic(50000, 200000)},
         {100000, 200000}},
        {"minimums scaled down", {300000, 0, false}, {automatic(300000, 400000), automatic(100000, 100000)},
         {225000, 75000}},
        {"less than nothing shared evenly", {10000, 0, false}, {fixed(20000), automatic(), automatic()},
         {20000, -5000, -5000}},
        {"room above the minimums by range",
         {130000, 0, false},
         {automatic(10000, 110000), automatic(20000, 40000)},
         {93333, 36667}},
        {"room at exactly the minimums", {30000, 0, false}, {automatic(10000, 110000), automatic(20000, 40000)},
         {10000, 20000}},
        {"spacing beyond every length saturates",
         {kPage, 2147483647, false},
         {automatic(), automatic(), automatic()},
         {-2147483648, -2147483648, -2147483648}},
        {"no columns", {kPage, 0, false}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve_column_widths(c.settings, c.columns), c.expected);
    }
}

// The room left after fixed columns goes in full to each automatic and proportional group, so the
// widths may add up to more than the table. Shares truncate toward zero: 100000 over three gives
// 33333, and -100001 over two gives -50000.
TEST(ResolveColumnWidths, FixedLayout) {
    const Case cases[] = {
        {"two automatic columns share the page", {kPage, 0, false}, {automatic(), automatic()}, {225638, 225638}},
        {"proportional 1 to 3", {kPage, 0, false}, {prop(1), prop(3)}, {112819, 338457}},
        {"one proportional column with spacing", {kPage, 2000, false}, {prop(1)}, {447276}},
        {"each kind takes the whole rest",
         {kPage, 0, false},
         {fixed(100000), automatic(), prop(1)},
         {100000, 351276, 351276}},
        {"factors adding up to 0", {kPage, 0, false}, {prop(0), automatic()}, {0, 451276}},
        {"automatic shares truncate", {100000, 0, false}, {automatic(), automatic(), automatic()},
         {33333, 33333, 33333}},
        {"negative shares truncate toward zero", {0, 0, false}, {fixed(100001), automatic(), automatic()},
         {100001, -50000, -50000}},
        {"automatic measurements are ignored", {kPage, 0, false}, {automatic(0, 10)}, {451276}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixed_column_widths(c.settings, c.columns), c.expected);
    }
}

}  // namespace
}  // namespace korvo
