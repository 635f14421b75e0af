#pragma once
// Used by table layout and its tests only; no conversion output holds a table (see table_layout.hpp).
//
// The rows of one table section (header, body or footer): every child takes a
// grid row, table-rows become row areas 30 pt high, their cells cell areas
// placed in the first free columns, spanning columns and rows.
#include <cstdint>
#include <optional>
#include <span>

#include "core/properties/property_list.hpp"
#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "layout/table/occupancy.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// The height of a row area; a cell is this many times its row span.
inline constexpr Length kTableRowHeight = 30000;

// number-columns-spanned and number-rows-spanned: an Integer or a Number at
// least 1 (a Number truncated, "nan" giving 1, "1e300" the largest count);
// 1 for anything else.
struct CellSpans {
    std::uint64_t columns = 1;
    std::uint64_t rows = 1;
    friend bool operator==(const CellSpans&, const CellSpans&) = default;
};
CellSpans read_cell_spans(const PropertyList* list);

// Places the next cell of `row` from the column cursor on: the first column
// whose entry is free, marked with the cell's spans; the cursor moves past the
// spanned columns. None once no free column remains: the row's later cells
// are not placed either.
std::optional<std::uint64_t> place_cell(TableOccupancy& occupancy, std::uint64_t row, std::uint64_t& cursor,
                                        const CellSpans& spans);

// Lays the section's rows out under `table_area` from `y` down and returns
// the y below them. "Node {} not found" for a section outside the tree;
// the first error of a cell's blocks ends the section.
Result<Length> layout_table_rows(const FoTree& tree, NodeId section, AreaTree& areas, AreaId table_area, Length y,
                                 std::span<const Length> column_widths, IdRegistry& registry,
                                 StyleMemo* styles = nullptr);

// The x of every column's left edge and, last, the row's width: the running
// sums of the widths, computed once for all sections of a table.
std::vector<std::int64_t> column_edges(std::span<const Length> widths);

// The same, given the table's column edges (at least one).
Result<Length> layout_table_rows(const FoTree& tree, NodeId section, AreaTree& areas, AreaId table_area, Length y,
                                 std::span<const std::int64_t> column_edges, IdRegistry& registry,
                                 StyleMemo* styles = nullptr);
Result<Length> layout_table_rows(BuildContext& ctx, NodeId section, AreaId table_area, Length y,
                                 std::span<const std::int64_t> column_edges);

}  // namespace korvo
