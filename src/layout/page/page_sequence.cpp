/*
 * Builds one page area for a page-sequence. It resolves the geometry through the page memo in
 * `ctx.styles`, pushes a parentless page area with the sequence's background and registers the
 * sequence's id to it. It then finds the flow and the static-contents, refills the marker map from
 * the flow, and lays out the static content, then the flow into the body, then the footnotes. The
 * registry's page number grows only when every step succeeds.
 */
#include "layout/page/page_sequence.hpp"

#include <array>
#include <optional>

#include "layout/flow/flow.hpp"
#include "layout/page/footnote_placement.hpp"
#include "layout/page/page_master.hpp"
#include "layout/static_content/static_content.hpp"
#include "layout/support/empty_map.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {
namespace {

// The edge regions in the order their static content is laid out.
enum Edge { kBefore, kAfter, kStart, kEnd, kEdgeCount };

// Any other flow-name gives nothing, so a static-content naming no edge region is not laid out.
std::optional<Edge> edge_of(std::string_view flow_name) {
    if (flow_name == "xsl-region-before") return kBefore;
    if (flow_name == "xsl-region-after") return kAfter;
    if (flow_name == "xsl-region-start") return kStart;
    if (flow_name == "xsl-region-end") return kEnd;
    return std::nullopt;
}

}  // namespace

Result<AreaId> layout_page_sequence(const LayoutEngine& engine, BuildContext& ctx, NodeId node, MarkerMap& markers) {
    const FoTree& tree = ctx.tree;
    AreaTree& areas = ctx.areas;
    // Without PageSequenceFields the master is looked up by an empty name.
    const auto* seq = fo::fields<PageSequenceFields>(tree, node);
    const PageGeometry g =
        resolve_page_master(engine.page_width, engine.page_height, tree,
                            seq ? std::string_view(seq->master_reference) : std::string_view(), &ctx.styles.pages());

    Area page_area(AreaType::Page);
    page_area.width = g.page_width;
    page_area.height = g.page_height;
    page_area.style = ctx.styles.colors_of(areas, fo::properties(tree, node), StyleMemo::Colors::Background);
    const AreaId page = push_area(areas, page_area);
    if (auto id = fo::id_of(tree, node)) register_id(ctx.registry, *id, page);

    std::optional<NodeId> flow;
    std::array<std::optional<NodeId>, kEdgeCount> edges{};
    // With several flows, or several static-contents for one edge, the last one in child order is
    // used.
    for (auto c = fo::first_child(tree, node); c; c = fo::next_sibling(tree, *c)) {
        const ElementKind kind = fo::kind(tree, *c);
        if (kind == ElementKind::Flow) {
            flow = *c;
        } else if (kind == ElementKind::StaticContent) {
            const auto* f = fo::fields<FlowFields>(tree, *c);
            if (auto edge = f ? edge_of(f->flow_name) : std::nullopt) edges[*edge] = *c;
        }
    }

    // Emptied even when there is no flow, so the previous sequence's markers never reach this
    // page's retrieve-markers.
    empty_map(markers);
    // Collected before any static content is laid out, because retrieve-markers read this map.
    if (flow) collect_markers(tree, *flow, markers);

    const std::array<Rect, kEdgeCount> rects{g.before, g.after, g.start, g.end};
    const std::array<AreaType, kEdgeCount> kinds{AreaType::RegionBefore, AreaType::RegionAfter, AreaType::RegionStart,
                                                 AreaType::RegionEnd};
    // Runs in Edge order: before, after, start, end. The first failure returns at once, and the
    // page area pushed above stays in the area tree.
    for (int e = 0; e < kEdgeCount; ++e) {
        if (!edges[e]) continue;
        auto r = layout_static_content(ctx, *edges[e], page, rects[e], kinds[e], markers);
        if (!r) return fail(std::move(r.error()));
    }
    if (flow) {
        if (auto r = layout_flow(ctx, *flow, page, g.body); !r) return fail(std::move(r.error()));
    }
    // Runs after the flow has been laid out into the body.
    if (auto r = place_footnotes(areas, page, g.body); !r) return fail(std::move(r.error()));

    ++ctx.registry.page_number;
    return page;
}

Result<AreaId> layout_page_sequence(const LayoutEngine& engine, const FoTree& tree, NodeId node, AreaTree& areas,
                                    IdRegistry& registry, MarkerMap& markers, StyleMemo* styles) {
    // One memo for the page and its regions, so that what they share is read once.
    EntryContext ctx(tree, areas, registry, styles);
    return layout_page_sequence(engine, ctx, node, markers);
}

}  // namespace korvo
