#pragma once
// Used by its tests and by conversions, which reach it only for tables outside page-sequences: no page shows them.
//
// Tables laid out outside every page-sequence: the column widths from the
// table-columns, then the header, the bodies and the footer, one grid of
// rows each. The table area keeps its height of 100 pt whatever its rows take.
#include <optional>
#include <vector>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "layout/table/column_widths.hpp"
#include "types/error.hpp"

namespace korvo {

inline constexpr Length kTableHeight = 100000;

// A table under `parent` (none: an area that no page holds).
Result<std::optional<AreaId>> layout_table(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                           std::optional<AreaId> parent);

Result<std::optional<AreaId>> layout_table(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                           AreaTree& areas, std::optional<AreaId> parent, IdRegistry& registry,
                                           StyleMemo* styles = nullptr);

// The table-layout, border-collapse and border-spacing of a table, and
// whether its layout is fixed.
struct TableSetup {
    TableSettings settings;
    bool fixed_layout = false;
};
// `table_width` is the page width less two inch margins.
TableSetup read_table_setup(const PropertyList* list, Length table_width);

// One column per table-column child whose column-width is automatic, a
// length or a proportional factor; a single proportional column of factor 1
// when there is none.
std::vector<ColumnWidth> read_table_columns(const FoTree& tree, NodeId table);

}  // namespace korvo
