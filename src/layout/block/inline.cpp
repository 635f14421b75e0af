#include "layout/block/inline.hpp"

#include <optional>
#include <vector>

#include "layout/support/build_context.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {
namespace {

Result<void> text_piece(AreaTree& areas, AreaId parent, Length available_width, Length height, Length x,
                        Traits traits, std::string_view text) {
    Area area(AreaType::Text);
    area.x = x;
    area.width = length_sub(available_width, x);
    area.height = height;
    area.traits = std::move(traits);
    area.content = AreaContent::text(std::string(text));
    auto id = push_child_area(areas, parent, std::move(area));
    if (!id) return fail(std::move(id.error()));
    return {};
}

// An inline's own colour replaces the one it was given; nothing else of it
// reaches its pieces.
std::optional<Color> merged_color(const FoTree& tree, NodeId inline_node, const std::optional<Color>& given) {
    auto own = read_color(fo::properties(tree, inline_node), PropertyId::Color);
    return own ? own : given;
}

}  // namespace

Result<void> layout_inline(const FoTree& tree, NodeId node, AreaTree& areas, AreaId parent,
                           Length available_width, Length height, const Traits& traits, Length x) {
    if (!fo::exists(tree, node)) return fo::node_not_found(node);
    switch (fo::kind(tree, node)) {
        case ElementKind::Text:
            return text_piece(areas, parent, available_width, height, x, traits, fo::text_of(tree, node));
        case ElementKind::Inline: break;
        default: return {};
    }

    // One frame per open inline: the next child to visit and the colour its
    // pieces get.
    struct Frame {
        std::optional<NodeId> next;
        std::optional<Color> color;
    };
    std::vector<Frame> stack;
    stack.push_back({fo::first_child(tree, node), merged_color(tree, node, traits.color)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (!top.next) {
            stack.pop_back();
            continue;
        }
        const NodeId child = *top.next;
        top.next = fo::next_sibling(tree, child);
        const std::optional<Color> color = top.color;
        switch (fo::kind(tree, child)) {
            case ElementKind::Text: {
                Traits piece = traits;
                piece.color = color;
                if (auto r = text_piece(areas, parent, available_width, height, x, std::move(piece),
                                        fo::text_of(tree, child));
                    !r)
                    return r;
                break;
            }
            case ElementKind::Inline:
                stack.push_back({fo::first_child(tree, child), merged_color(tree, child, color)});
                break;
            default: break;
        }
    }
    return {};
}

}  // namespace korvo
