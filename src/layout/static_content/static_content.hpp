#pragma once
// Static content: the blocks of a header, footer or side region, with
// retrieve-markers showing the markers of the page's flow.
#include <optional>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/static_content/markers.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"

namespace korvo {

// Lays a static-content out into a new region area of `kind` at `region`
// under the page. A retrieved marker's blocks are placed at the running y
// without advancing it. Absent when the node is not a static-content.
Result<std::optional<AreaId>> layout_static_content(BuildContext& ctx, NodeId node, AreaId page, const Rect& region,
                                                    AreaType kind, const MarkerMap& markers);

Result<std::optional<AreaId>> layout_static_content(const FoTree& tree, NodeId node, AreaTree& areas, AreaId page,
                                                    const Rect& region, AreaType kind, IdRegistry& registry,
                                                    const MarkerMap& markers, StyleMemo* styles = nullptr);

}  // namespace korvo
