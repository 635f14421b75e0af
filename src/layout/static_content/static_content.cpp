/*
 * Lays a static-content into a region area placed at the given rectangle under the page, styled
 * with its colors. Each child goes to layout_block at a running y, which then moves to that
 * block's bottom. A retrieve-marker child is replaced by the children of the marker
 * retrieve_marker picks.
 */
#include "layout/static_content/static_content.hpp"

#include "layout/block/block.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {

Result<std::optional<AreaId>> layout_static_content(BuildContext& ctx, NodeId node, AreaId page, const Rect& region,
                                                    AreaType kind, const MarkerMap& markers) {
    const FoTree& tree = ctx.tree;
    AreaTree& areas = ctx.areas;
    // A node outside the tree is an error. A node of another kind succeeds with nothing, and no
    // area is pushed for it.
    if (!fo::exists(tree, node)) return fo::node_not_found(node);
    if (fo::kind(tree, node) != ElementKind::StaticContent) return std::nullopt;

    const PropertyList* props = fo::properties(tree, node);
    Area area(kind);
    area.x = region.x;
    area.y = region.y;
    area.width = region.width;
    area.height = region.height;
    area.style = ctx.styles.colors_of(areas, props, StyleMemo::Colors::Both);
    // The region area is pushed first so the blocks below can be placed under it.
    auto region_area = push_child_area(areas, page, area);
    if (!region_area) return fail(std::move(region_area.error()));

    Length y = 0;
    for (auto c = fo::first_child(tree, node); c; c = fo::next_sibling(tree, *c)) {
        if (fo::kind(tree, *c) == ElementKind::RetrieveMarker) {
            // With an empty marker map, or a retrieve-marker without fields or without a match,
            // that child produces nothing.
            if (markers.empty()) continue;
            const auto* f = fo::fields<RetrieveMarkerFields>(tree, *c);
            if (!f) continue;
            auto marker = retrieve_marker(markers, f->retrieve_class_name, f->retrieve_position);
            if (!marker) continue;
            // The retrieved blocks share one y and do not move what follows.
            for (auto m = fo::first_child(tree, *marker); m; m = fo::next_sibling(tree, *m)) {
                if (auto r = layout_block(ctx, *m, *region_area, y, region.width); !r) return fail(std::move(r.error()));
            }
            continue;
        }
        // Children are passed to layout_block whatever their kind. A child that yields no area
        // leaves y where it was.
        auto block = layout_block(ctx, *c, *region_area, y, region.width);
        if (!block) return fail(std::move(block.error()));
        // Example: a block placed at y 0 with height 14000 moves the next block to 14000.
        if (*block) y = length_add(areas[**block].y, areas[**block].height);
    }
    return *region_area;
}

Result<std::optional<AreaId>> layout_static_content(const FoTree& tree, NodeId node, AreaTree& areas, AreaId page,
                                                    const Rect& region, AreaType kind, IdRegistry& registry,
                                                    const MarkerMap& markers, StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    return layout_static_content(ctx, node, page, region, kind, markers);
}

}  // namespace korvo
