/*
 * Lays a flow's children into a RegionBody area, either in columns or in one column with floats.
 * layout_flow creates the region under the page, and layout_flow_content chooses the mode from
 * column-count. The column path shares one ColumnState across all the children. The one-column
 * path keeps a running y and the float lists, narrowing each block by the floats that span its
 * top.
 */
#include "layout/flow/flow.hpp"

#include "layout/block/block.hpp"
#include "layout/flow/columns.hpp"
#include "layout/flow/floats.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"
#include "layout/traits/keywords.hpp"

namespace korvo {
namespace {

// columns is a copy local to this flow, and every child updates it in turn. Children that are not
// blocks or block-containers, floats included, build nothing here.
Result<void> in_columns(BuildContext& ctx, NodeId flow, AreaId region, ColumnState columns) {
    for (auto c = fo::first_child(ctx.tree, flow); c; c = fo::next_sibling(ctx.tree, *c)) {
        if (auto r = layout_block_in_columns(ctx, *c, region, columns); !r) return fail(std::move(r.error()));
    }
    return {};
}

Result<void> in_one_column(BuildContext& ctx, NodeId flow, AreaId region, Length width) {
    FloatLists floats;
    Length y = 0;
    // The page number decides which side inside and outside floats go to.
    const bool odd = ctx.registry.page_number % 2 == 1;
    for (auto c = fo::first_child(ctx.tree, flow); c; c = fo::next_sibling(ctx.tree, *c)) {
        // Floats whose bottom is at or above y are dropped before each child, so they no longer
        // narrow it.
        floats.left.remove_passed(y);
        floats.right.remove_passed(y);
        if (fo::kind(ctx.tree, *c) == ElementKind::Float) {
            if (auto r = layout_float(ctx, *c, region, y, width, odd, floats); !r) return fail(std::move(r.error()));
            // A float does not advance y, so the next block starts beside it.
            continue;
        }
        // Clear applies to every element, whether or not it builds an area.
        if (const PropertyList* props = fo::properties(ctx.tree, *c))
            y = clear_position(floats, parse_clear(*props), y);
        // The intrusions are taken at the block's top only, and the whole block keeps that reduced
        // width even if it runs past a float's bottom.
        const Length left = floats.left.intrusion(y);
        const Length right = floats.right.intrusion(y);
        auto block = layout_block(ctx, *c, region, y, length_sub(length_sub(width, left), right));
        if (!block) return fail(std::move(block.error()));
        if (*block) {
            Area& a = ctx.areas[**block];
            // The block is laid out without knowing about the left floats, so its area is shifted
            // right by their width afterwards.
            if (left > 0) a.x = length_add(a.x, left);
            // y moves to the bottom of the block's area. A child that builds no area leaves y
            // where it was.
            y = length_add(a.y, a.height);
        }
    }
    return {};
}

}  // namespace

Result<void> layout_flow_content(BuildContext& ctx, NodeId flow, AreaId region, Length width, Length height) {
    const PropertyList* props = fo::properties(ctx.tree, flow);
    // A column-count of 1, or an absent, zero or negative one, gives the one-column path, which
    // ignores height.
    const std::int32_t count = read_integer(props, PropertyId::ColumnCount).value_or(1);
    if (count > 1) {
        const Length gap = length_or(props, PropertyId::ColumnGap, 12000);
        return in_columns(ctx, flow, region, ColumnState::for_region(count, gap, width, height));
    }
    return in_one_column(ctx, flow, region, width);
}

Result<AreaId> layout_flow(BuildContext& ctx, NodeId flow, AreaId page, const Rect& body) {
    if (!fo::exists(ctx.tree, flow)) return fo::node_not_found(flow);
    Area area(AreaType::RegionBody);
    area.x = body.x;
    area.y = body.y;
    area.width = body.width;
    area.height = body.height;
    area.style = ctx.styles.colors_of(ctx.areas, fo::properties(ctx.tree, flow), StyleMemo::Colors::Color);
    // A failed push is returned as it is, carrying its error, before any content is laid out.
    auto region = push_child_area(ctx.areas, page, area);
    if (!region) return region;

    // The body's own width and height become the content's width and height. Nothing is clipped to
    // them.
    if (auto r = layout_flow_content(ctx, flow, *region, body.width, body.height); !r) return fail(std::move(r.error()));
    return *region;
}

// Wraps the caller's tree, areas, registry and styles in an EntryContext and runs the context
// version.
Result<AreaId> layout_flow(const FoTree& tree, NodeId flow, AreaTree& areas, AreaId page, const Rect& body,
                           IdRegistry& registry, StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    return layout_flow(ctx, flow, page, body);
}

}  // namespace korvo
