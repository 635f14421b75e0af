/*
 * Lays out list blocks that sit outside page-sequences. layout_list_block builds one ListGeometry
 * from the provisional distances and the parent's or page's width, pushes the list area, and
 * stacks each ListItem child through lay_out_item. lay_out_item pushes a label area and a body
 * area side by side and fills each with its blocks through stack_part. Heights flow back up: the
 * taller part sets both areas of its item, and the y after the last item plus space-after sets the
 * list's height. The public overloads wrap a fresh EntryContext around the same internal calls.
 */
#include "layout/lists/list_layout.hpp"

#include <algorithm>

#include "layout/block/block.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/length_math.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {
namespace {

// The margins that a list outside every page-sequence leaves on the page.
constexpr Length kListMargins = 144000;

// Stacks the blocks of a label or body into `into` from y 0, each below the
// previous one; returns the stack's height, 12 pt at least.
Result<Length> stack_part(BuildContext& ctx, NodeId part, AreaId into, Length width) {
    const FoTree& tree = ctx.tree;
    Length y = 0;
    for (auto c = fo::first_child(tree, part); c; c = fo::next_sibling(tree, *c)) {
        // Every child is laid out at the running y within this part's own area.
        auto laid = layout_block(ctx, *c, into, y, width);
        if (!laid) return std::unexpected(std::move(laid.error()));
        // A child that yields no area leaves y unchanged; otherwise y moves to that area's bottom.
        if (*laid) y = add_lengths(ctx.areas[**laid].y, ctx.areas[**laid].height);
    }
    // Blocks ending at 8000 still give 12000.
    return y > kListItemMinHeight ? y : kListItemMinHeight;
}

Result<Length> lay_out_item(BuildContext& ctx, NodeId item, AreaId list_area, Length y, const ListGeometry& geometry) {
    const FoTree& tree = ctx.tree;
    AreaTree& areas = ctx.areas;
    // The item is checked before its properties are read, so a bad id returns before any area is
    // pushed.
    if (!fo::exists(tree, item)) return fo::node_not_found(item);
    const PropertyList* list = fo::properties(tree, item);
    const Length space_before = read_length(list, PropertyId::SpaceBefore).value_or(0);
    const Length space_after = read_length(list, PropertyId::SpaceAfter).value_or(0);
    // The body gets the list width less the body start, but never less than 10000: a width of
    // 100000 with a distance of 24000 gives 76000.
    const Length body_width = std::max(add_lengths(geometry.width, -static_cast<std::int64_t>(geometry.body_start)),
                                       kListBodyMinWidth);
    const Length top = add_lengths(y, space_before);

    Area label(AreaType::Block);
    label.y = top;
    label.width = geometry.label_width;
    label.height = kListItemMinHeight;
    // Both areas are pushed before any content, so the label comes before the body among the
    // list's children and the blocks go inside them.
    auto label_id = push_child_area(areas, list_area, label);
    if (!label_id) return std::unexpected(std::move(label_id.error()));

    Area body(AreaType::Block);
    body.x = geometry.body_start;
    body.y = top;
    body.width = body_width;
    body.height = kListItemMinHeight;
    auto body_id = push_child_area(areas, list_area, body);
    if (!body_id) return std::unexpected(std::move(body_id.error()));

    // A second label or body is laid out too, and its height counts.
    Length label_height = kListItemMinHeight;
    Length body_height = kListItemMinHeight;
    for (auto c = fo::first_child(tree, item); c; c = fo::next_sibling(tree, *c)) {
        const ElementKind kind = fo::kind(tree, *c);
        if (kind == ElementKind::ListItemLabel) {
            auto h = stack_part(ctx, *c, *label_id, geometry.label_width);
            if (!h) return std::unexpected(std::move(h.error()));
            // Each part stacks from y 0 in the one label or body area, so the last part of each
            // kind sets the height.
            label_height = *h;
        } else if (kind == ElementKind::ListItemBody) {
            auto h = stack_part(ctx, *c, *body_id, body_width);
            if (!h) return std::unexpected(std::move(h.error()));
            body_height = *h;
        }
    }

    // Both areas take the taller height so that the label and body line up: a 12000 label beside a
    // 30000 body gives 30000 for both.
    const Length height = std::max(label_height, body_height);
    areas[*label_id].height = height;
    areas[*body_id].height = height;
    // With y 0, space-before 6000, height 30000 and space-after 3000, the next item starts at
    // 39000.
    return add_lengths(add_lengths(top, height), space_after);
}

}  // namespace

Result<Length> layout_list_item(const FoTree& tree, NodeId item, AreaTree& areas, AreaId list_area, Length y,
                                const ListGeometry& geometry, IdRegistry& registry, StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    return lay_out_item(ctx, item, list_area, y, geometry);
}

Result<std::optional<AreaId>> layout_list_block(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                                std::optional<AreaId> parent) {
    const FoTree& tree = ctx.tree;
    AreaTree& areas = ctx.areas;
    if (!fo::exists(tree, node)) return fo::node_not_found(node);
    const PropertyList* list = fo::properties(tree, node);
    // The defaults 24000 and 6000 give labels 18000 wide and bodies at x 24000.
    const Length distance = read_length(list, PropertyId::ProvisionalDistanceBetweenStarts).value_or(24000);
    const Length separation = read_length(list, PropertyId::ProvisionalLabelSeparation).value_or(6000);
    const Length space_after = read_length(list, PropertyId::SpaceAfter).value_or(0);

    // A parent that is absent, lies past the tree or has no positive width leaves the page width
    // less both margins.
    Length width = add_lengths(engine.page_width, -kListMargins);
    if (parent && *parent < areas.size() && areas[*parent].width > 0) width = areas[*parent].width;
    // The label width can go negative when the separation exceeds the distance between starts; it
    // is not clamped.
    const ListGeometry geometry{width, add_lengths(distance, -static_cast<std::int64_t>(separation)), distance};

    Area list_area(AreaType::Block);
    list_area.width = width;
    list_area.height = kListMinHeight;
    Traits traits;
    traits.color = read_color(list, PropertyId::Color);
    traits.background_color = read_color(list, PropertyId::BackgroundColor);
    // The colours are interned once and shared by the list area only; items carry no style.
    list_area.style = areas.intern(traits);
    // With no parent, the area is still added to the tree but no page holds it.
    auto pushed = push_child_area(areas, parent, list_area);
    if (!pushed) return std::unexpected(std::move(pushed.error()));
    const AreaId list_id = *pushed;

    Length y = 0;
    for (auto c = fo::first_child(tree, node); c; c = fo::next_sibling(tree, *c)) {
        // Children other than list items are skipped without error.
        if (fo::kind(tree, *c) != ElementKind::ListItem) continue;
        auto below = lay_out_item(ctx, *c, list_id, y, geometry);
        if (!below) return std::unexpected(std::move(below.error()));
        // Each item starts where the previous one ended, space-after included.
        y = *below;
    }
    const Length total = add_lengths(y, space_after);
    // An empty list, or one whose items and space-after reach at most 10000, keeps the minimum
    // height.
    if (total > kListMinHeight) areas[list_id].height = total;
    return list_id;
}

Result<std::optional<AreaId>> layout_list_block(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                                AreaTree& areas, std::optional<AreaId> parent,
                                                IdRegistry& registry, StyleMemo* styles) {
    // Builds the context for callers that hold only the tree, areas and registry.
    EntryContext ctx(tree, areas, registry, styles);
    return layout_list_block(engine, ctx, node, parent);
}

}  // namespace korvo
