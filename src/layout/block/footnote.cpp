#include "layout/block/footnote.hpp"

#include <optional>

#include "layout/block/block.hpp"
#include "layout/block/inline.hpp"
#include "layout/support/fo_access.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

constexpr Length kEmptyBodyHeight = 10000;

std::optional<AreaId> page_above(const AreaTree& areas, AreaId start) {
    std::optional<AreaId> cur = start;
    // A well-formed tree has no cycles; the step bound only guards the walk.
    for (std::size_t steps = 0; cur && *cur < areas.size() && steps <= areas.size(); ++steps) {
        if (areas[*cur].kind == AreaType::Page) return cur;
        cur = areas[*cur].parent;
    }
    return std::nullopt;
}

// Lays out the body's blocks, sizes the body and records it for its page.
Result<void> finish_body(BuildContext& ctx, const FootnoteQueue::Work& work, FootnoteQueue& queue) {
    auto y = stack_blocks(ctx, work.body, work.body_area, work.width, &queue);
    if (!y) return fail(std::move(y.error()));
    if (*y > 0) ctx.areas[work.body_area].height = *y;
    if (auto page = page_above(ctx.areas, work.block_parent)) ctx.areas.footnotes[*page].push_back(work.body_area);
    return {};
}

}  // namespace

Result<void> layout_footnote(BuildContext& ctx, NodeId footnote, AreaId block_area, AreaId block_parent,
                             Length available_width, Length line_height, StyleId block_style, Length x,
                             FootnoteQueue* queue) {
    const FoTree& tree = ctx.tree;
    if (!fo::exists(tree, footnote)) return {};
    std::optional<NodeId> inline_node;
    std::optional<NodeId> body;
    for (auto c = fo::first_child(tree, footnote); c; c = fo::next_sibling(tree, *c)) {
        if (fo::kind(tree, *c) == ElementKind::Inline) inline_node = *c;
        if (fo::kind(tree, *c) == ElementKind::FootnoteBody) body = *c;
    }

    if (inline_node) {
        if (auto r = layout_inline(ctx, *inline_node, block_area, available_width, line_height, block_style, x); !r)
            return r;
    }
    if (!body) return {};
    if (block_area >= ctx.areas.size()) {
        std::string message = "Parent area ";
        append_uint(message, block_area);
        message += " does not exist";
        return fail_other(std::move(message));
    }

    Area area(AreaType::FootnoteBody);
    area.width = available_width;
    area.height = kEmptyBodyHeight;
    const AreaId body_area = push_area(ctx.areas, area);
    FootnoteQueue::Work work{*body, body_area, block_parent, available_width};

    if (queue) {
        queue->pending.push_back(work);
        return {};
    }
    FootnoteQueue local;
    if (auto r = finish_body(ctx, work, local); !r) return r;
    while (!local.pending.empty()) {
        FootnoteQueue::Work next = local.pending.back();
        local.pending.pop_back();
        if (auto r = finish_body(ctx, next, local); !r) return r;
    }
    return {};
}

Result<void> layout_footnote(const FoTree& tree, NodeId footnote, AreaTree& areas, AreaId block_area,
                             AreaId block_parent, Length available_width, Length line_height, StyleId block_style,
                             Length x, IdRegistry& registry, StyleMemo* styles) {
    std::optional<StyleMemo> own;
    BuildContext ctx{tree, areas, registry, styles ? *styles : own.emplace()};
    return layout_footnote(ctx, footnote, block_area, block_parent, available_width, line_height, block_style, x,
                           nullptr);
}

}  // namespace korvo
