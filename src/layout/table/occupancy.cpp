/*
 * Keeps, per column, the row from which it is free, in a lazily built segment tree over a
 * power-of-two span of leaves. mark raises the end over a column range and pushes pending tags
 * down as it descends. find returns the leftmost leaf at or after `from` whose end is at most the
 * asked row. Nodes live in one vector addressed by 32-bit indices and are made on demand by child,
 * including during const searches.
 */
#include "layout/table/occupancy.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "layout/support/length_math.hpp"

namespace korvo {

// leaves_ becomes the smallest power of two not below the column count: 5 columns give 8 leaves,
// and leaves 5 to 7 start never free. With no columns the root itself is never free.
TableOccupancy::TableOccupancy(std::uint64_t row_count, std::size_t column_count)
    : rows_(row_count), columns_(column_count) {
    while (leaves_ < columns_) leaves_ *= 2;
    // The padding past the last column is never free.
    nodes_.push_back(Node{untouched(0), 0, {0, 0}});
}

std::uint32_t TableOccupancy::child(std::uint32_t node, int side, std::size_t lo, std::size_t hi) const {
    if (nodes_[node].child[side] != 0) return nodes_[node].child[side];
    // Indices are 32 bits, so node creation stops with an exception before the count would
    // overflow.
    if (nodes_.size() >= UINT32_MAX) throw std::length_error("too many table cells");
    const std::size_t mid = lo + (hi - lo) / 2;
    const auto made = static_cast<std::uint32_t>(nodes_.size());
    // A left child starts at lo and a right child at mid, so a right child lying wholly past the
    // last column is made never free.
    nodes_.push_back(Node{untouched(side == 0 ? lo : mid), 0, {0, 0}});
    nodes_[node].child[side] = made;
    return made;
}

void TableOccupancy::apply(std::uint32_t node, std::uint64_t end) const {
    // Marks only ever raise a column's end, so both the minimum and a pending tag combine by max.
    nodes_[node].min_end = std::max(nodes_[node].min_end, end);
    nodes_[node].tag = std::max(nodes_[node].tag, end);
}

void TableOccupancy::push_down(std::uint32_t node, std::size_t lo, std::size_t hi) const {
    const std::uint64_t tag = nodes_[node].tag;
    // A tag of 0 means none, since every end that mark passes is at least 1.
    if (tag == 0) return;
    // Missing children are made here so they can carry the tag; a child made now starts untouched
    // and takes the max.
    apply(child(node, 0, lo, hi), tag);
    apply(child(node, 1, lo, hi), tag);
    nodes_[node].tag = 0;
}

// The recursion follows the tree over the columns: at most 64 levels deep,
// whatever the document.
void TableOccupancy::raise(std::uint32_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to,
                           std::uint64_t end) {
    if (to <= lo || hi <= from) return;
    if (from <= lo && hi <= to) {
        apply(node, end);
        return;
    }
    push_down(node, lo, hi);
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::uint32_t left = child(node, 0, lo, hi);
    const std::uint32_t right = child(node, 1, lo, hi);
    raise(left, lo, mid, from, to, end);
    raise(right, mid, hi, from, to, end);
    // Recomputed from the children after the recursion, so ancestors see the lowest end below
    // them.
    nodes_[node].min_end = std::min(nodes_[left].min_end, nodes_[right].min_end);
}

std::optional<std::size_t> TableOccupancy::find(std::uint32_t node, std::size_t lo, std::size_t hi,
                                                std::size_t from, std::uint64_t row) const {
    // A range is skipped when it ends before `from`, starts past the last column, or all its
    // columns stay covered past `row`. A cell at row 0 spanning 2 rows ends at 2: its columns are
    // taken at row 1 and free at row 2.
    if (hi <= from || lo >= columns_ || nodes_[node].min_end > row) return std::nullopt;
    if (hi - lo == 1) return lo;
    push_down(node, lo, hi);
    const std::size_t mid = lo + (hi - lo) / 2;
    // Left before right yields the first free column. A left range whose low minimum comes from
    // columns before `from` may still return none, and the right range is then tried.
    if (auto left = find(child(node, 0, lo, hi), lo, mid, from, row)) return left;
    return find(child(node, 1, lo, hi), mid, hi, from, row);
}

std::optional<std::uint64_t> TableOccupancy::first_free(std::uint64_t row, std::uint64_t from) const {
    if (from >= columns_) return std::nullopt;
    auto found = find(0, 0, leaves_, static_cast<std::size_t>(from), row);
    if (!found) return std::nullopt;
    return *found;
}

void TableOccupancy::mark(std::uint64_t row, std::uint64_t column, std::uint64_t columns, std::uint64_t rows) {
    // A start outside the section, or a span of zero columns or rows, marks nothing.
    if (column >= columns_ || row >= rows_ || columns == 0 || rows == 0) return;
    const std::uint64_t to = std::min<std::uint64_t>(columns_, saturating_add_u64(column, columns));
    // Saturating adds keep huge spans from wrapping: with 10 rows, a cell at row 8 spanning 5 ends
    // at 10.
    const std::uint64_t end = std::min(rows_, saturating_add_u64(row, rows));
    raise(0, 0, leaves_, static_cast<std::size_t>(column), static_cast<std::size_t>(to), end);
}

}  // namespace korvo
