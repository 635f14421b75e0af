#pragma once
// A flow: its blocks stacked top to bottom in a region, in one column with
// floats and clear, or in several columns.
#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"

namespace korvo {

// Creates the page's RegionBody area at `body` and lays the flow into it.
// Nothing moves to another page: what does not fit runs past the bottom.
Result<AreaId> layout_flow(BuildContext& ctx, NodeId flow, AreaId page, const Rect& body);

Result<AreaId> layout_flow(const FoTree& tree, NodeId flow, AreaTree& areas, AreaId page, const Rect& body,
                           IdRegistry& registry, StyleMemo* styles = nullptr);

// Lays the flow's children into `region`, `width` wide and `height` high:
// in columns when the flow's column-count is above 1, else in one column.
// Shared by the page's flow and a flow outside every page-sequence.
Result<void> layout_flow_content(BuildContext& ctx, NodeId flow, AreaId region, Length width, Length height);

}  // namespace korvo
