#pragma once
// The layout entry: a formatting-object tree becomes an area tree.
#include <optional>

#include "core/tree/arena.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/static_content/markers.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"

namespace korvo {

// Lays the tree out from node 0 and resolves the page-number citations at
// the end. A tree without nodes gives an area tree without areas; an error
// ends layout and no partial area tree is returned.
Result<AreaTree> layout(const LayoutEngine& engine, const FoTree& tree);

// Builds the areas of `node`: the root and block-containers hand each child
// on (walked without recursion), a page-sequence becomes a page, and flows,
// floats, list blocks and tables outside every page-sequence become areas
// under `parent` (in a conversion there is none, so no page holds them). An
// external-graphic is laid out only under a parent. Gives the node's area,
// if it built one.
Result<std::optional<AreaId>> build_areas(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                          AreaTree& areas, std::optional<AreaId> parent, IdRegistry& registry,
                                          MarkerMap& markers, StyleMemo* styles = nullptr);

}  // namespace korvo
