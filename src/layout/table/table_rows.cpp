/*
 * Lays out one table section as a grid. Each child of the section takes an occupancy row, and each
 * table-row becomes a row area under the table area. Each cell is placed by place_cell from a
 * column cursor that restarts for every row, and is marked in one shared TableOccupancy, so a row
 * span reserves columns in the rows below. A cell's x and width come from the column edges, and
 * its blocks are laid out inside it.
 */
#include "layout/table/table_rows.hpp"

#include <algorithm>
#include <vector>

#include "layout/block/block.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/length_math.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {
namespace {

// Any value below 1 gives 1; for example, an Integer of -3 or 0 yields a span of 1.
std::uint64_t read_span(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    if (!v) return 1;
    if (v->is(PropertyValue::Kind::Integer)) return static_cast<std::uint64_t>(std::max<std::int64_t>(v->integer(), 1));
    if (v->is(PropertyValue::Kind::Number)) {
        // The Number is truncated through saturating_cast before the floor of 1 is applied, so 2.7
        // gives 2.
        return static_cast<std::uint64_t>(std::max<std::int64_t>(saturating_cast<std::int64_t>(v->number()), 1));
    }
    return 1;
}

}  // namespace

// sums[0] is 0 and sums[i + 1] adds widths[i]. For example, widths {100, 150} give {0, 100, 250},
// so the last entry is the row width.
std::vector<std::int64_t> column_edges(std::span<const Length> widths) {
    std::vector<std::int64_t> sums(widths.size() + 1, 0);
    for (std::size_t i = 0; i < widths.size(); ++i) sums[i + 1] = sums[i] + widths[i];
    return sums;
}

CellSpans read_cell_spans(const PropertyList* list) {
    return {read_span(list, PropertyId::NumberColumnsSpanned), read_span(list, PropertyId::NumberRowsSpanned)};
}

// The search starts at the cursor, so a cell never lands left of the cell placed before it in the
// same row.
std::optional<std::uint64_t> place_cell(TableOccupancy& occupancy, std::uint64_t row, std::uint64_t& cursor,
                                        const CellSpans& spans) {
    auto column = occupancy.first_free(row, cursor);
    if (!column) {
        // Parking the cursor at the column count makes any later search in this row start past the
        // last column.
        cursor = occupancy.column_count();
        return std::nullopt;
    }
    occupancy.mark(row, *column, spans.columns, spans.rows);
    // The addition saturates, so a huge span does not wrap the cursor back to a low column.
    cursor = saturating_add_u64(*column, spans.columns);
    return column;
}

Result<Length> layout_table_rows(const FoTree& tree, NodeId section, AreaTree& areas, AreaId table_area, Length y,
                                 std::span<const Length> column_widths, IdRegistry& registry, StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    // The edges are computed here for this one section.
    return layout_table_rows(ctx, section, table_area, y, column_edges(column_widths));
}

Result<Length> layout_table_rows(const FoTree& tree, NodeId section, AreaTree& areas, AreaId table_area, Length y,
                                 std::span<const std::int64_t> column_edges, IdRegistry& registry, StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    return layout_table_rows(ctx, section, table_area, y, column_edges);
}

Result<Length> layout_table_rows(BuildContext& ctx, NodeId section, AreaId table_area, Length y,
                                 std::span<const std::int64_t> offsets) {
    const FoTree& tree = ctx.tree;
    AreaTree& areas = ctx.areas;
    if (!fo::exists(tree, section)) return fo::node_not_found(section);
    static constexpr std::int64_t kNoColumns[] = {0};
    // With no offsets, n becomes 0 and the row width becomes 0.
    if (offsets.empty()) offsets = kNoColumns;

    std::uint64_t row_count = 0;
    for (auto c = fo::first_child(tree, section); c; c = fo::next_sibling(tree, *c)) ++row_count;
    // An empty section adds no area and leaves y unchanged.
    if (row_count == 0) return y;

    const std::size_t n = offsets.size() - 1;
    const Length row_width = saturate_length(offsets[n]);
    TableOccupancy occupancy(row_count, n);

    // A cell's start column is the column where it was placed: later cells
    // cover only later columns of its row and only rows below, so its areas
    // can be built as soon as its row is placed.
    Length row_y = y;
    std::uint64_t index = 0;
    // index advances for every child, row or not, so it stays aligned with the occupancy rows
    // counted above.
    for (auto child = fo::first_child(tree, section); child; child = fo::next_sibling(tree, *child), ++index) {
        if (fo::kind(tree, *child) != ElementKind::TableRow) continue;

        Area row_area(AreaType::Block);
        row_area.y = row_y;
        row_area.width = row_width;
        row_area.height = kTableRowHeight;
        auto row_id = push_child_area(areas, table_area, row_area);
        // If the push fails, the areas already pushed for earlier rows are not removed here.
        if (!row_id) return std::unexpected(std::move(row_id.error()));

        std::uint64_t cursor = 0;
        bool row_full = false;
        for (auto cell = fo::first_child(tree, *child); cell; cell = fo::next_sibling(tree, *cell)) {
            if (fo::kind(tree, *cell) != ElementKind::TableCell) continue;
            // Once one cell fails to fit, every later cell of the row is skipped without reading
            // its spans.
            if (row_full) continue;
            const PropertyList* list = fo::properties(tree, *cell);
            const CellSpans spans = read_cell_spans(list);
            auto column = place_cell(occupancy, index, cursor, spans);
            if (!column) {
                row_full = true;
                continue;
            }
            // A span past the last column is clipped to the row's right edge. For example, with
            // edges {0, 100, 250, 400}, a cell at column 2 with span 3 gets end = min(3, 5) = 3, x
            // = 250 and width = 150.
            const std::uint64_t end = std::min<std::uint64_t>(n, saturating_add_u64(*column, spans.columns));

            Area cell_area(AreaType::Block);
            cell_area.x = saturate_length(offsets[*column]);
            cell_area.width = saturate_length(offsets[end] - offsets[*column]);
            // The height is rows times the row height, so a span of 2 gives 60000, reaching into
            // the rows below.
            cell_area.height = times_length(spans.rows, kTableRowHeight);
            Traits traits;
            traits.background_color = read_color(list, PropertyId::BackgroundColor);
            cell_area.style = areas.intern(traits);
            // The width is read before cell_area is handed to push_child_area.
            const Length cell_width = cell_area.width;
            auto cell_id = push_child_area(areas, *row_id, cell_area);
            if (!cell_id) return std::unexpected(std::move(cell_id.error()));

            // Every block of a cell sits at its top.
            for (auto block = fo::first_child(tree, *cell); block; block = fo::next_sibling(tree, *block)) {
                auto laid = layout_block(ctx, *block, *cell_id, 0, cell_width);
                if (!laid) return std::unexpected(std::move(laid.error()));
            }
        }
        // Only table-rows move y down, by the fixed row height, whatever their cells' content
        // takes.
        row_y = add_lengths(row_y, kTableRowHeight);
    }
    return row_y;
}

}  // namespace korvo
