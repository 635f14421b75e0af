/*
 * Turns a text run, or the text runs under an inline, into Text areas on one line of a block. All
 * pieces share the same x, height and width. Nested inlines are walked depth-first with an
 * explicit stack, and each level passes down only its colour.
 */
#include "layout/block/inline.hpp"

#include <optional>
#include <vector>

#include "layout/support/fo_access.hpp"

namespace korvo {
namespace {

Result<void> text_piece(BuildContext& ctx, AreaId parent, Length available_width, Length height, Length x,
                        StyleId style, std::string_view text) {
    Area area(AreaType::Text);
    area.x = x;
    // The piece spans from x to the end of the available width; its y is left at the area's
    // default.
    area.width = length_sub(available_width, x);
    area.height = height;
    area.style = style;
    area.content = ctx.areas.text_content(text);
    auto id = push_child_area(ctx.areas, parent, area);
    if (!id) return fail(std::move(id.error()));
    return {};
}

// An inline's own colour replaces the one it was given; nothing else of it
// reaches its pieces.
std::optional<Color> merged_color(BuildContext& ctx, NodeId inline_node, const std::optional<Color>& given) {
    // Reads the colour from the inline's own properties through the build context's style lookup.
    const std::optional<Color>& own = ctx.areas.style(ctx.style_of(fo::properties(ctx.tree, inline_node))).color;
    return own ? own : given;
}

}  // namespace

Result<void> layout_inline(BuildContext& ctx, NodeId node, AreaId parent, Length available_width, Length height,
                           StyleId style, Length x) {
    const FoTree& tree = ctx.tree;
    if (!fo::exists(tree, node)) return fo::node_not_found(node);
    switch (fo::kind(tree, node)) {
        case ElementKind::Text:
            return text_piece(ctx, parent, available_width, height, x, style, fo::text_of(tree, node));
        case ElementKind::Inline: break;
        default: return {};
    }

    // One frame per open inline: the next child to visit and the style its
    // pieces get (`style` with the inline's colour).
    struct Frame {
        std::optional<NodeId> next;
        std::optional<Color> color;
    };
    std::vector<Frame> stack;
    // The first frame starts at the node's first child. Its colour is the node's own colour, or
    // otherwise the colour of `style`.
    stack.push_back({fo::first_child(tree, node), merged_color(ctx, node, ctx.areas.style(style).color)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        // When a frame has no child left, it is popped, and the enclosing frame resumes at the
        // sibling it stored.
        if (!top.next) {
            stack.pop_back();
            continue;
        }
        const NodeId child = *top.next;
        // The frame moves to the next sibling before any child frame is pushed, so the walk
        // continues after the child once that child is done.
        top.next = fo::next_sibling(tree, child);
        // The colour is copied because push_back below may reallocate the stack and leave `top`
        // dangling.
        const std::optional<Color> color = top.color;
        switch (fo::kind(tree, child)) {
            case ElementKind::Text: {
                // Only the colour of the block's style is replaced; all of its other traits stay
                // the same.
                const StyleId piece = ctx.styles.with_color(ctx.areas, style, color);
                if (auto r = text_piece(ctx, parent, available_width, height, x, piece, fo::text_of(tree, child)); !r)
                    return r;
                break;
            }
            case ElementKind::Inline:
                stack.push_back({fo::first_child(tree, child), merged_color(ctx, child, color)});
                break;
            // Other kinds build nothing, and their children are not visited.
            default: break;
        }
    }
    return {};
}

}  // namespace korvo
