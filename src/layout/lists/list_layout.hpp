#pragma once
// Used by its tests and by conversions, which reach it only for lists outside page-sequences: no page shows them.
//
// List blocks laid out outside every page-sequence: each list item is a label
// and a body side by side, stacked one below the other.
#include <optional>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// A list block under `parent` (none: an area that no page holds), its items
// stacked from the top.
Result<std::optional<AreaId>> layout_list_block(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                                std::optional<AreaId> parent);

Result<std::optional<AreaId>> layout_list_block(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                                AreaTree& areas, std::optional<AreaId> parent,
                                                IdRegistry& registry, StyleMemo* styles = nullptr);

// Computed once per list block and given to each item.
struct ListGeometry {
    Length width = 0;        // of the list block
    Length label_width = 0;  // distance between starts less the label separation; may be negative
    Length body_start = 0;   // the distance between starts: the x of every body
    friend bool operator==(const ListGeometry&, const ListGeometry&) = default;
};

// The smallest height of a list area, and of an item's label and body.
inline constexpr Length kListMinHeight = 10000;
inline constexpr Length kListItemMinHeight = 12000;
// The smallest width of an item's body.
inline constexpr Length kListBodyMinWidth = 10000;

// Lays out one list item under `list_area` at `y`: its label and body areas,
// as high as the taller of the two stacks of blocks (12 pt at least), and
// returns the y below the item and its space-after.
Result<Length> layout_list_item(const FoTree& tree, NodeId item, AreaTree& areas, AreaId list_area, Length y,
                                const ListGeometry& geometry, IdRegistry& registry, StyleMemo* styles = nullptr);

}  // namespace korvo
