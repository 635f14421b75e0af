#pragma once
// One page per page-sequence: the page area, then its static content, its
// flow and its footnotes, in that order.
#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/static_content/markers.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"

namespace korvo {

// Builds the page of the page-sequence `node` (which must exist and be a
// page-sequence) and gives its area; the page has no parent. The registry's
// page number grows by one when the page is done.
Result<AreaId> layout_page_sequence(const LayoutEngine& engine, BuildContext& ctx, NodeId node, MarkerMap& markers);

Result<AreaId> layout_page_sequence(const LayoutEngine& engine, const FoTree& tree, NodeId node, AreaTree& areas,
                                    IdRegistry& registry, MarkerMap& markers, StyleMemo* styles = nullptr);

}  // namespace korvo
