#pragma once
// Which grid entries of a table section the cells placed so far cover.
//
// Cells are placed row by row; a cell covers a rectangle of columns and rows
// from its own row down. Rather than a rows × columns grid (a section may
// have tens of thousands of each), the occupancy keeps, per column, the row
// below the lowest rectangle that covers it: an entry of the current row is
// taken exactly when that row lies further down. A segment tree over the
// columns answers "the first free column from c on" in logarithmic time, so
// memory follows the number of columns and time the number of cells.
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
    // the node's whole range to be raised to at least its value.
    void raise(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to,
               std::uint64_t end);
    void apply(std::size_t node, std::uint64_t end) const;
    void push_down(std::size_t node) const;
    std::optional<std::size_t> find(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from,
                                    std::uint64_t row) const;

    std::uint64_t rows_;
    std::size_t columns_;
    std::size_t leaves_ = 1;
    // Lazy tags are applied while searching, which is logically const.
    mutable std::vector<std::uint64_t> min_end_;
    mutable std::vector<std::uint64_t> tag_;
};

}  // namespace korvo
