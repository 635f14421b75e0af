/*
 * Places a footnote's citation in its block and sets its body aside. cite_footnote lays out the
 * inline and pushes a FootnoteBody area with no parent, returning the body's work. After the
 * body's blocks are laid out, finish_footnote_body sizes that area and records it under the page
 * above the citing block.
 */
#include "layout/block/footnote.hpp"

#include "layout/block/inline.hpp"
#include "layout/support/fo_access.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

// The height a body keeps when its laid-out content is not positive, since finish_footnote_body
// only overwrites positive heights.
constexpr Length kEmptyBodyHeight = 10000;

std::optional<AreaId> page_above(const AreaTree& areas, AreaId start) {
    std::optional<AreaId> cur = start;
    // A well-formed tree has no cycles; the step bound only guards the walk.
    for (std::size_t steps = 0; cur && *cur < areas.size() && steps <= areas.size(); ++steps) {
        // Climbs parent links from `start`; an out-of-range id or a parentless area ends the walk
        // with no page.
        if (areas[*cur].kind == AreaType::Page) return cur;
        cur = areas[*cur].parent;
    }
    return std::nullopt;
}

}  // namespace

Result<std::optional<FootnoteQueue::Work>> cite_footnote(BuildContext& ctx, NodeId footnote, AreaId block_area,
                                                          AreaId block_parent, Length available_width,
                                                          Length line_height, StyleId block_style, Length x) {
    const FoTree& tree = ctx.tree;
    if (!fo::exists(tree, footnote)) return std::nullopt;
    std::optional<NodeId> inline_node;
    std::optional<NodeId> body;
    // A later Inline or FootnoteBody child overwrites an earlier one, so only the last of each is
    // used.
    for (auto c = fo::first_child(tree, footnote); c; c = fo::next_sibling(tree, *c)) {
        if (fo::kind(tree, *c) == ElementKind::Inline) inline_node = *c;
        if (fo::kind(tree, *c) == ElementKind::FootnoteBody) body = *c;
    }

    // The citation is laid out before the body check, so a footnote without a body still shows its
    // mark.
    if (inline_node) {
        if (auto r = layout_inline(ctx, *inline_node, block_area, available_width, line_height, block_style, x); !r)
            return fail(std::move(r.error()));
    }
    if (!body) return std::nullopt;
    if (block_area >= ctx.areas.size()) {
        std::string message = "Parent area ";
        append_uint(message, block_area);
        message += " does not exist";
        return fail_other(std::move(message));
    }

    Area area(AreaType::FootnoteBody);
    area.width = available_width;
    area.height = kEmptyBodyHeight;
    // The body area is pushed without a parent; the page it ends up under is decided only in
    // finish_footnote_body.
    const AreaId body_area = push_area(ctx.areas, area);
    return FootnoteQueue::Work{*body, body_area, block_parent, available_width};
}

void finish_footnote_body(AreaTree& areas, const FootnoteQueue::Work& work, Length content_height) {
    if (content_height > 0) areas[work.body_area].height = content_height;
    // If no Page lies above block_parent, the body is not recorded for any page.
    if (auto page = page_above(areas, work.block_parent)) areas.footnotes[*page].push_back(work.body_area);
}

}  // namespace korvo
