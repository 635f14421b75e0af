#include "layout/table/occupancy.hpp"

#include <algorithm>
#include <cstdint>

#include "layout/table/length_math.hpp"

namespace korvo {

TableOccupancy::TableOccupancy(std::uint64_t row_count, std::size_t column_count)
    : rows_(row_count), columns_(column_count) {
    while (leaves_ < columns_) leaves_ *= 2;
    // The padding past the last column is never free.
    min_end_.assign(2 * leaves_, 0);
    tag_.assign(2 * leaves_, 0);
    for (std::size_t leaf = columns_; leaf < leaves_; ++leaf) min_end_[leaves_ + leaf] = UINT64_MAX;
    for (std::size_t node = leaves_ - 1; node >= 1; --node) {
        min_end_[node] = std::min(min_end_[2 * node], min_end_[2 * node + 1]);
    }
}

void TableOccupancy::apply(std::size_t node, std::uint64_t end) const {
    min_end_[node] = std::max(min_end_[node], end);
    tag_[node] = std::max(tag_[node], end);
}

void TableOccupancy::push_down(std::size_t node) const {
    if (tag_[node] == 0) return;
    apply(2 * node, tag_[node]);
    apply(2 * node + 1, tag_[node]);
    tag_[node] = 0;
}

// The recursion follows the tree over the columns: at most 64 levels deep,
// whatever the document.
void TableOccupancy::raise(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to,
                           std::uint64_t end) {
    if (to <= lo || hi <= from) return;
    if (from <= lo && hi <= to) {
        apply(node, end);
        return;
    }
    push_down(node);
    const std::size_t mid = lo + (hi - lo) / 2;
    raise(2 * node, lo, mid, from, to, end);
    raise(2 * node + 1, mid, hi, from, to, end);
    min_end_[node] = std::min(min_end_[2 * node], min_end_[2 * node + 1]);
}

std::optional<std::size_t> TableOccupancy::find(std::size_t node, std::size_t lo, std::size_t hi,
                                                std::size_t from, std::uint64_t row) const {
    if (hi <= from || lo >= columns_ || min_end_[node] > row) return std::nullopt;
    if (hi - lo == 1) return lo;
    push_down(node);
    const std::size_t mid = lo + (hi - lo) / 2;
    if (auto left = find(2 * node, lo, mid, from, row)) return left;
    return find(2 * node + 1, mid, hi, from, row);
}

std::optional<std::uint64_t> TableOccupancy::first_free(std::uint64_t row, std::uint64_t from) const {
    if (from >= columns_) return std::nullopt;
    auto found = find(1, 0, leaves_, static_cast<std::size_t>(from), row);
    if (!found) return std::nullopt;
    return *found;
}

void TableOccupancy::mark(std::uint64_t row, std::uint64_t column, std::uint64_t columns, std::uint64_t rows) {
    if (column >= columns_ || row >= rows_ || columns == 0 || rows == 0) return;
    const std::uint64_t to = std::min<std::uint64_t>(columns_, saturating_add_u64(column, columns));
    const std::uint64_t end = std::min(rows_, saturating_add_u64(row, rows));
    raise(1, 0, leaves_, static_cast<std::size_t>(column), static_cast<std::size_t>(to), end);
}

}  // namespace korvo
