#pragma once
// List blocks and tables laid out where they stand outside every
// page-sequence, as areas that no page holds.
#include <optional>

#include "core/tree/arena.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"

namespace korvo {

Result<std::optional<AreaId>> layout_list_block(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                                AreaTree& areas, std::optional<AreaId> parent,
                                                IdRegistry& registry, StyleMemo* styles = nullptr);

Result<std::optional<AreaId>> layout_table(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                           AreaTree& areas, std::optional<AreaId> parent, IdRegistry& registry,
                                           StyleMemo* styles = nullptr);

}  // namespace korvo
