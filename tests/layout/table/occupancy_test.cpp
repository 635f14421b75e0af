/*
 * Tests that place_cell and TableOccupancy put table cells into the first free columns, with
 * column and row spans cut at the section's edges. place_sparse drives the real occupancy row by
 * row, and place_dense repeats the placement on a full rows × columns array. Both return each
 * row's start columns in document order, with none for cells left unplaced. Fixed cases, thousands
 * of random sections and one section far too large for a full grid check that the two agree.
 */
#include "layout/table/occupancy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "layout/table/table_rows.hpp"

namespace korvo {
namespace {

// Used as a span reaching past every edge, so each sum involving it is clipped or saturated, as
// place_dense does.
constexpr std::uint64_t kHuge = UINT64_MAX;

// One child of a section: a table-row with the spans of its cells, or
// another element (which still takes a grid row).
struct Child {
    // False for a non-row child: it still counts as a grid row that spans from above pass through,
    // but it places no cells.
    bool is_row = true;
    std::vector<CellSpans> cells;
};

// The start column of every cell of every row, in document order; none for
// a cell that is not placed.
using Starts = std::vector<std::vector<std::optional<std::uint64_t>>>;

// The cursor restarts at column 0 on each row and is handed to place_cell, so the next cell
// searches from where the last one ended. Once a cell finds no room, the rest of the row is
// reported unplaced without calling place_cell again.
Starts place_sparse(const std::vector<Child>& section, std::size_t columns) {
    TableOccupancy occupancy(section.size(), columns);
    Starts out;
    for (std::size_t i = 0; i < section.size(); ++i) {
        out.emplace_back();
        if (!section[i].is_row) continue;
        std::uint64_t cursor = 0;
        bool full = false;
        for (const CellSpans& spans : section[i].cells) {
            std::optional<std::uint64_t> start;
            if (!full) start = place_cell(occupancy, i, cursor, spans);
            full = full || !start;
            out.back().push_back(start);
        }
    }
    return out;
}

// The rows × columns grid of cell numbers, filled and then searched exactly
// as written: the reference that the sparse occupancy must agree with.
Starts place_dense(const std::vector<Child>& section, std::size_t n) {
    const std::size_t r = section.size();
    // -1 marks a free position; any other value is the number of the cell covering it.
    std::vector<std::vector<int>> grid(r, std::vector<int>(n, -1));
    std::vector<std::vector<int>> ids(r);
    int next_id = 0;
    for (std::size_t i = 0; i < r; ++i) {
        if (!section[i].is_row) continue;
        std::uint64_t c = 0;
        bool stop = false;
        for (const CellSpans& s : section[i].cells) {
            // Every cell is numbered, even one that will not be placed, so ids[i] has an entry per
            // cell and the output lines up with place_sparse's.
            const int id = next_id++;
            ids[i].push_back(id);
            if (stop) continue;
            while (c < n && grid[i][c] != -1) ++c;
            // No free column left on this row: this cell and every later cell of the row stay
            // unplaced.
            if (c >= n) {
                stop = true;
                continue;
            }
            // Comparing the span with the room left, rather than adding first, keeps kHuge from
            // overflowing; a 9-row span at row 0 of a two-row section ends at 2.
            const std::uint64_t row_end = s.rows >= r - i ? r : i + s.rows;
            const std::uint64_t col_end = s.columns >= n - c ? n : c + s.columns;
            for (std::uint64_t y = i; y < row_end; ++y) {
                for (std::uint64_t x = c; x < col_end; ++x) grid[y][x] = id;
            }
            // Saturating advance: c + kHuge would wrap around.
            c = s.columns >= kHuge - c ? kHuge : c + s.columns;
        }
    }
    Starts out(r);
    for (std::size_t i = 0; i < r; ++i) {
        for (int id : ids[i]) {
            std::optional<std::uint64_t> start;
            for (std::size_t c = 0; c < n; ++c) {
                // A cell starts at the first column of its own row that holds its number with no
                // such column to its left. A later wide cell may overwrite part of an earlier
                // cell's area, as in the case where a three-column cell runs over a covered
                // column.
                if (grid[i][c] == id && (i == 0 || grid[i - 1][c] != id) && (c == 0 || grid[i][c - 1] != id)) {
                    start = c;
                    break;
                }
            }
            out[i].push_back(start);
        }
    }
    return out;
}

using S = std::optional<std::uint64_t>;
constexpr S none = std::nullopt;

TEST(TableOccupancy, PlacesCellsInTheFirstFreeColumns) {
    struct Case {
        const char* name;
        std::size_t columns;
        std::vector<Child> section;
        Starts expected;
    };
    // Spans are given as columns, then rows. In the row-span case, the first row's tall cell
    // covers column 0 of both rows, so the second row starts at column 1 and its second cell finds
    // no room.
    const Case cases[] = {
        {"one cell per column", 2, {{true, {{1, 1}, {1, 1}}}}, {{0, 1}}},
        {"a column span covers both columns", 2, {{true, {{2, 1}}}, {true, {{1, 1}, {1, 1}}}}, {{0}, {0, 1}}},
        {"a row span pushes the next row's first cell",
         2,
         {{true, {{1, 2}, {1, 1}}}, {true, {{1, 1}, {1, 1}}}},
         {{0, 1}, {1, none}}},
        {"extra cells are not placed", 2, {{true, {{1, 1}, {1, 1}, {1, 1}}}}, {{0, 1, none}}},
        {"a span past the edge is cut", 3, {{true, {{2, 1}, {5, 1}}}, {true, {{1, 1}}}}, {{0, 2}, {0}}},
        {"a row span past the section is cut", 1, {{true, {{1, 9}}}, {true, {{1, 1}}}}, {{0}, {none}}},
        {"a non-row child still takes a grid row",
         2,
         {{true, {{1, 3}}}, {false, {}}, {true, {{1, 1}}}},
         {{0}, {}, {1}}},
        {"a row span expires below its rows",
         2,
         {{true, {{1, 2}}}, {true, {{1, 1}}}, {true, {{1, 1}}}},
         {{0}, {1}, {0}}},
        {"a later cell skips covered columns in the middle",
         3,
         {{true, {{1, 1}, {1, 2}, {1, 1}}}, {true, {{1, 1}, {1, 1}}}},
         {{0, 1, 2}, {0, 2}}},
        {"a wide cell may run over a covered column",
         3,
         {{true, {{1, 1}, {1, 2}, {1, 1}}}, {true, {{3, 1}, {1, 1}}}},
         {{0, 1, 2}, {0, none}}},
        {"huge spans", 3, {{true, {{kHuge, kHuge}}}, {true, {{1, 1}}}}, {{0}, {none}}},
        {"no columns", 0, {{true, {{1, 1}}}}, {{none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place_sparse(c.section, c.columns), c.expected);
        // The reference must agree on every fixed case too, so a random mismatch below points at
        // the sparse code.
        EXPECT_EQ(place_dense(c.section, c.columns), c.expected);
    }
}

TEST(TableOccupancy, AgreesWithTheFullGridOnRandomSections) {
    std::mt19937 random(20240611);
    // The fixed seed makes a failing round repeat. Columns run 0 to 6, so tables with no columns
    // are drawn too, and rows run 1 to 9. About one child in six is not a row, and spans are
    // mostly 1, sometimes 2 to 4, and one in ten kHuge.
    for (int round = 0; round < 3000; ++round) {
        const std::size_t columns = random() % 7;
        const std::size_t rows = 1 + random() % 9;
        std::vector<Child> section(rows);
        for (Child& child : section) {
            child.is_row = random() % 6 != 0;
            const std::size_t cells = random() % 6;
            for (std::size_t k = 0; child.is_row && k < cells; ++k) {
                auto span = [&] {
                    const unsigned pick = random() % 10;
                    return pick < 6 ? 1 : pick < 9 ? 2 + random() % 3 : kHuge;
                };
                child.cells.push_back({span(), span()});
            }
        }
        // ASSERT stops at the first disagreement and names its round.
        ASSERT_EQ(place_sparse(section, columns), place_dense(section, columns)) << "round " << round;
    }
}

TEST(TableOccupancy, SizeFollowsTheCellsNotTheGrid) {
    // 100,000 columns and a billion rows: a grid would take terabytes.
    const std::size_t columns = 100000;
    const std::uint64_t rows = 1000000000;
    TableOccupancy occupancy(rows, columns);
    // The last column is covered from row 0 to the end.
    std::uint64_t cursor = columns - 1;
    // A one-column cell with kHuge rows, cut at the section's end, covers the last column of every
    // row.
    ASSERT_EQ(place_cell(occupancy, 0, cursor, {1, kHuge}), S(columns - 1));
    // Every millionth row, a cell as wide as the table runs over it for one row.
    for (std::uint64_t row = 1; row < rows; row += 1000000) {
        std::uint64_t c = 0;
        ASSERT_EQ(place_cell(occupancy, row, c, {kHuge, 1}), S(0));
        EXPECT_EQ(occupancy.first_free(row, 0), none);
    }
    // Row rows-1 is not one of the loop's rows, so only the tall cell covers it: column 0 and
    // column columns-2 are free, the last column is not.
    EXPECT_EQ(occupancy.first_free(rows - 1, 0), S(0));
    EXPECT_EQ(occupancy.first_free(rows - 1, columns - 2), S(columns - 2));
    EXPECT_EQ(occupancy.first_free(rows - 1, columns - 1), none);
}

}  // namespace
}  // namespace korvo
