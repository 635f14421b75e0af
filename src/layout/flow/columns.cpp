/*
 * Places blocks into columns of equal width, one column after another. ColumnState keeps the
 * current column and the running y inside it. layout_block_in_columns reads it and updates it for
 * each block, so all the blocks of one flow must pass through the same state, in document order.
 */
#include "layout/flow/columns.hpp"

#include "layout/block/block.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {
namespace {

// These page-like break-before values move a block to the next column. BreakValue::Column is not
// one of them.
bool moves_to_next_column(BreakValue v) {
    return v == BreakValue::Always || v == BreakValue::Page || v == BreakValue::EvenPage ||
           v == BreakValue::OddPage;
}

}  // namespace

ColumnState ColumnState::for_region(std::int32_t count, Length gap, Length region_width, Length region_height) {
    ColumnState s;
    s.column_count = count;
    s.column_gap = gap;
    // The int64 count keeps (count - 1) x gap from overflowing int32. For example, with count 3,
    // gap 12000 and width 600000, the result is (600000 - 24000) / 3 = 192000. The caller must
    // pass a count of at least 1, because it is used as a divisor.
    s.column_width = length_div(length_sub(region_width, length_mul(gap, std::int64_t{count} - 1)), count);
    s.column_height = region_height;
    return s;
}

void ColumnState::next_column() {
    // In the last column nothing changes, including current_y, so any further content runs on
    // below the column's bottom.
    if (!has_next()) return;
    ++current_column;
    current_y = 0;
}

Result<std::optional<AreaId>> layout_block_in_columns(BuildContext& ctx, NodeId node, AreaId region,
                                                      ColumnState& columns) {
    if (!fo::exists(ctx.tree, node)) return fo::node_not_found(node);
    const ElementKind kind = fo::kind(ctx.tree, node);
    if (kind != ElementKind::Block && kind != ElementKind::BlockContainer) return std::nullopt;

    const PropertyList* props = fo::properties(ctx.tree, node);
    const BlockSetup setup = read_block_setup(ctx, props);
    const Length space_after = length_or(props, PropertyId::SpaceAfter, 0);
    const Length h = setup.line_height;
    // c keeps the y that the block started from, before its space-before. The overflow test below
    // uses it to count the space.
    Length c = columns.current_y;

    columns.current_y = length_add(c, setup.space_before);
    Length y = columns.current_y;
    if (moves_to_next_column(setup.break_before) && columns.has_next()) {
        columns.next_column();
        c = 0;
        // A block moved by a break starts at the top of its new column, and its space-before is
        // dropped there.
        y = 0;
    }
    // The block's height is taken as setup.line_height. For example, with a column height of
    // 100000, c 90000, space-before 6000, h 14400 and no space-after, needed is 110400. That is
    // past the bottom, so the block goes to y 0 in the next column. In the last column it stays
    // and runs past the bottom.
    const Length needed = length_add(length_add(length_add(c, setup.space_before), h), space_after);
    if (needed > columns.column_height && columns.has_next()) {
        columns.next_column();
        y = 0;
    }
    columns.current_y = length_add(y, h);

    // For example, with a width of 192000 and a gap of 12000, column 2 starts at x 408000, and the
    // block's start-indent is added to that.
    const Length column_x = length_mul(length_add(columns.column_width, columns.column_gap), columns.current_column);
    const Length x = length_add(setup.start_indent, column_x);
    const Length width = length_sub(length_sub(columns.column_width, setup.start_indent), setup.end_indent);
    auto block = build_block(ctx, node, region, setup, x, y, width, nullptr);
    if (!block) return fail(std::move(block.error()));

    // Space-after goes into current_y only after the block is built, so it separates this block
    // from the next one.
    columns.current_y = length_add(columns.current_y, space_after);
    if (setup.break_after == BreakValue::Column && columns.has_next()) columns.next_column();
    return *block;
}

// Wraps the caller's tree, areas, registry and styles in an EntryContext and runs the context
// version.
Result<std::optional<AreaId>> layout_block_in_columns(const FoTree& tree, NodeId node, AreaTree& areas,
                                                      AreaId region, ColumnState& columns, IdRegistry& registry,
                                                      StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    return layout_block_in_columns(ctx, node, region, columns);
}

}  // namespace korvo
