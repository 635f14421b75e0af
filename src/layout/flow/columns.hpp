#pragma once
// Flows of several columns of equal width, filled one after another.
#include <cstdint>
#include <optional>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/support/style_memo.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

struct ColumnState {
    std::int32_t column_count = 2;
    Length column_gap = 0;
    Length column_width = 0;
    Length column_height = 0;
    std::int32_t current_column = 0;
    Length current_y = 0;

    // (region width - (count - 1) x gap) / count, truncated.
    static ColumnState for_region(std::int32_t count, Length gap, Length region_width, Length region_height);
    bool has_next() const { return current_column + 1 < column_count; }
    // To the top of the next column; the last column is never left.
    void next_column();
};

// layout_block with the geometry of the current column: a block moves to
// the next column on a page-like break-before, or when it and its spaces
// would run past the column's bottom; break-after="column" moves what
// follows. Space-after counts here. Absent for kinds other than blocks and
// block-containers.
Result<std::optional<AreaId>> layout_block_in_columns(BuildContext& ctx, NodeId node, AreaId region,
                                                      ColumnState& columns);

Result<std::optional<AreaId>> layout_block_in_columns(const FoTree& tree, NodeId node, AreaTree& areas,
                                                      AreaId region, ColumnState& columns, IdRegistry& registry,
                                                      StyleMemo* styles = nullptr);

}  // namespace korvo
