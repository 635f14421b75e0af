#pragma once
// A footnote met in a block: the citation mark stays in the block, the body
// is laid out into an area of its own and recorded for its page, where
// place_footnotes (page/footnote_placement) puts it at the bottom.
#include <vector>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/build_context.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// Footnote bodies whose content is still to be laid out. Footnotes inside
// footnote bodies go here instead of into a nested call, so that the depth
// of such nesting never becomes the depth of the call stack.
struct FootnoteQueue {
    struct Work {
        NodeId body = 0;            // the footnote-body node
        AreaId body_area = 0;       // its FootnoteBody area, pushed without a parent
        AreaId block_parent = 0;    // where the search for the page starts
        Length width = 0;
    };
    std::vector<Work> pending;
};

// Lays out the footnote's last inline into the block (at x, with the block's
// traits), and its last footnote-body into a FootnoteBody area of its own
// that is recorded for the page above `block_parent`; on no page it stays
// unplaced. A footnote without children builds nothing.
Result<void> layout_footnote(const FoTree& tree, NodeId footnote, AreaTree& areas, AreaId block_area,
                             AreaId block_parent, Length available_width, Length line_height, StyleId block_style,
                             Length x, IdRegistry& registry, StyleMemo* styles = nullptr);

// As above; with a queue, the body's content is queued rather than laid out.
Result<void> layout_footnote(BuildContext& ctx, NodeId footnote, AreaId block_area, AreaId block_parent,
                             Length available_width, Length line_height, StyleId block_style, Length x,
                             FootnoteQueue* queue);

}  // namespace korvo
