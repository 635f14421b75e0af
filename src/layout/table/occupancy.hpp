#pragma once
// Used by table layout and its tests only; no conversion output holds a table (see table_layout.hpp).
//
// Which grid entries of a table section the cells placed so far cover.
//
// Cells are placed row by row; a cell covers a rectangle of columns and rows
// from its own row down. Rather than a rows × columns grid (a section may
// have tens of thousands of each), the occupancy keeps, per column, the row
// below the lowest rectangle that covers it: an entry of the current row is
// taken exactly when that row lies further down. A segment tree over the
// columns answers "the first free column from c on" in logarithmic time. Its
// nodes are made only where cells reach, so that memory and time follow the
// number of cells: a table of many columns and many sections costs each
// section only its own cells.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvo {

class TableOccupancy {
public:
    TableOccupancy(std::uint64_t row_count, std::size_t column_count);

    std::size_t column_count() const { return columns_; }

    // The first column from `from` on whose entry in `row` is free, or none.
    // `row` must not lie above a row already marked.
    std::optional<std::uint64_t> first_free(std::uint64_t row, std::uint64_t from) const;

    // Covers the rows `row` to row + rows - 1 and the columns `column` to
    // column + columns - 1, both cut at the section's edge.
    void mark(std::uint64_t row, std::uint64_t column, std::uint64_t columns, std::uint64_t rows);

private:
    // Each node holds the smallest "free from row" of its columns; a tag asks
    // the node's whole range to be raised to at least its value. A child not
    // made yet stands for a range that nothing has covered.
    struct Node {
        std::uint64_t min_end = 0;
        std::uint64_t tag = 0;
        std::uint32_t child[2] = {0, 0};  // 0: not made (node 0 is the root)
    };
    void raise(std::uint32_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to,
               std::uint64_t end);
    void apply(std::uint32_t node, std::uint64_t end) const;
    void push_down(std::uint32_t node, std::size_t lo, std::size_t hi) const;
    // The child on `side` of a node over [lo, hi), made when missing.
    std::uint32_t child(std::uint32_t node, int side, std::size_t lo, std::size_t hi) const;
    // The smallest "free from row" of a range nothing has covered: 0, or
    // never free for a range past the last column.
    std::uint64_t untouched(std::size_t lo) const { return lo < columns_ ? 0 : UINT64_MAX; }
    std::optional<std::size_t> find(std::uint32_t node, std::size_t lo, std::size_t hi, std::size_t from,
                                    std::uint64_t row) const;

    std::uint64_t rows_;
    std::size_t columns_;
    std::size_t leaves_ = 1;
    // Lazy tags are applied while searching, which is logically const.
    mutable std::vector<Node> nodes_;
};

}  // namespace korvo
