#pragma once
// A footnote met in a block: the citation mark stays in the block, the body
// gets an area of its own that is recorded for its page, where
// place_footnotes (page/footnote_placement) puts it at the bottom. The
// body's blocks are laid out by the block builder (layout_footnote in
// block.hpp), as a body holds blocks.
#include <optional>
#include <vector>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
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
// traits) and pushes a FootnoteBody area without a parent for its last
// footnote-body: the body's work, or nothing for a footnote without a body.
// A footnote without children builds nothing.
Result<std::optional<FootnoteQueue::Work>> cite_footnote(BuildContext& ctx, NodeId footnote, AreaId block_area,
                                                          AreaId block_parent, Length available_width,
                                                          Length line_height, StyleId block_style, Length x);

// After the body's blocks are laid out `content_height` high: gives the body
// that height when it is positive and records it for the page above its
// block; on no page it stays unplaced.
void finish_footnote_body(AreaTree& areas, const FootnoteQueue::Work& work, Length content_height);

}  // namespace korvo
