#pragma once
// Blocks: one Block area a line high per block or block-container, holding
// the pieces of its inline content, and the blocks of the footnote bodies
// they cite.
#include <optional>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/block/footnote.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/block_setup.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// Lays out a block or block-container under `parent` at `y` within
// `available_width`: x is the start-indent, y moves down by space-before, the
// height is the line height (the font size, 12 pt when unset) whatever the
// content. Nothing is built for other kinds (absent result). "Node {} not
// found" for a node outside the tree.
Result<std::optional<AreaId>> layout_block(const FoTree& tree, NodeId node, AreaTree& areas, AreaId parent,
                                           Length y, Length available_width, IdRegistry& registry,
                                           StyleMemo* styles = nullptr);

// The block setup of an element's list, read once for every situation
// (see StyleMemo).
BlockSetup read_block_setup(BuildContext& ctx, const PropertyList* list);

// Creates the block area at the given place, builds its pieces and registers
// its id. The footnotes met are laid out at once, or queued when `queue` is
// given (for blocks inside footnote bodies).
Result<AreaId> build_block(BuildContext& ctx, NodeId node, AreaId parent, const BlockSetup& setup, Length x,
                           Length y, Length width, FootnoteQueue* queue);

Result<std::optional<AreaId>> layout_block(BuildContext& ctx, NodeId node, AreaId parent, Length y,
                                           Length available_width, FootnoteQueue* queue = nullptr);

// Stacks the children of `container` into `into` with layout_block from y 0,
// each below the previous one's line; returns the final y.
Result<Length> stack_blocks(BuildContext& ctx, NodeId container, AreaId into, Length width,
                            FootnoteQueue* queue = nullptr);

// A footnote met in a block (see cite_footnote): its body's blocks are laid
// out at once, or queued when `queue` is given (for blocks inside footnote
// bodies). On no page the body stays unplaced.
Result<void> layout_footnote(BuildContext& ctx, NodeId footnote, AreaId block_area, AreaId block_parent,
                             Length available_width, Length line_height, StyleId block_style, Length x,
                             FootnoteQueue* queue);

Result<void> layout_footnote(const FoTree& tree, NodeId footnote, AreaTree& areas, AreaId block_area,
                             AreaId block_parent, Length available_width, Length line_height, StyleId block_style,
                             Length x, IdRegistry& registry, StyleMemo* styles = nullptr);

}  // namespace korvo
