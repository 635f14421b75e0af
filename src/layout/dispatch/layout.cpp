#include "layout/dispatch/layout.hpp"

#include <algorithm>

#include "layout/block/block.hpp"
#include "layout/flow/flow.hpp"
#include "layout/flow/floats.hpp"
#include "layout/graphic/external_graphic.hpp"
#include "layout/lists/list_layout.hpp"
#include "layout/page/page_master.hpp"
#include "layout/page/page_sequence.hpp"
#include "layout/support/build_context.hpp"
#include "layout/support/empty_map.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"
#include "layout/table/table_layout.hpp"

namespace korvo {
namespace {

bool passes_children_on(ElementKind k) { return k == ElementKind::Root || k == ElementKind::BlockContainer; }

// The kinds that build_one lays out.
bool builds_areas(ElementKind k) {
    switch (k) {
        case ElementKind::PageSequence:
        case ElementKind::Flow:
        case ElementKind::ListBlock:
        case ElementKind::Table:
        case ElementKind::ExternalGraphic:
        case ElementKind::Float: return true;
        default: return false;
    }
}

// A flow outside every page-sequence: a region of the default page's body,
// filled exactly as a page's flow is.
Result<std::optional<AreaId>> loose_flow(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                         std::optional<AreaId> parent) {
    Area area(AreaType::RegionBody);
    area.x = kInch;
    area.y = kInch;
    area.width = length_sub(engine.page_width, 2 * kInch);
    area.height = length_sub(engine.page_height, 2 * kInch);
    area.style = ctx.styles.colors_of(ctx.areas, fo::properties(ctx.tree, node), StyleMemo::Colors::Color);
    const Length width = area.width;
    const Length height = area.height;
    auto region = push_child_area(ctx.areas, parent, area);
    if (!region) return fail(std::move(region.error()));
    if (auto r = layout_flow_content(ctx, node, *region, width, height); !r) return fail(std::move(r.error()));
    return *region;
}

// A float outside every flow: at (0, 0), as wide as float_width gives for
// the default page's body.
Result<std::optional<AreaId>> loose_float(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                          std::optional<AreaId> parent) {
    const PropertyList* props = fo::properties(ctx.tree, node);
    if (!float_side(props, true)) return std::nullopt;
    Area area(AreaType::Float);
    area.style = ctx.style_of(props);
    area.width = float_width(ctx.tree, node, length_sub(engine.page_width, 2 * kInch));
    area.height = 1000;
    auto id = push_child_area(ctx.areas, parent, area);
    if (!id) return fail(std::move(id.error()));
    if (auto r = fill_float(ctx, node, *id); !r) return fail(std::move(r.error()));
    return *id;
}

Result<std::optional<AreaId>> build_one(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                        std::optional<AreaId> parent, MarkerMap& markers) {
    const FoTree& tree = ctx.tree;
    switch (fo::kind(tree, node)) {
        case ElementKind::PageSequence: {
            auto page = layout_page_sequence(engine, ctx, node, markers);
            if (!page) return fail(std::move(page.error()));
            return *page;
        }
        case ElementKind::Flow: return loose_flow(engine, ctx, node, parent);
        case ElementKind::ListBlock: {
            auto r = layout_list_block(engine, ctx, node, parent);
            if (!r) return fail(std::move(r.error()));
            return std::optional<AreaId>(*r);
        }
        case ElementKind::Table: {
            auto r = layout_table(engine, ctx, node, parent);
            if (!r) return fail(std::move(r.error()));
            return std::optional<AreaId>(*r);
        }
        case ElementKind::ExternalGraphic: {
            const auto* f = fo::fields<ExternalGraphicFields>(tree, node);
            if (!parent || !f) return std::nullopt;
            return layout_external_graphic(f->src, f->content_width, f->content_height, f->scaling,
                                           fo::properties(tree, node), ctx.areas, *parent);
        }
        case ElementKind::Float: return loose_float(engine, ctx, node, parent);
        default: return std::nullopt;
    }
}

}  // namespace

Result<std::optional<AreaId>> build_areas(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                          AreaTree& areas, std::optional<AreaId> parent, IdRegistry& registry,
                                          MarkerMap& markers, StyleMemo* styles) {
    if (!fo::exists(tree, node)) return fo::node_not_found(node);
    EntryContext ctx(tree, areas, registry, styles);
    if (!passes_children_on(fo::kind(tree, node))) return build_one(engine, ctx, node, parent, markers);

    // The root and block-containers only hand their children on; walk them
    // in document order without recursion, however deeply they nest.
    std::optional<ConversionError> error;
    fo::walk_subtree(tree, node, [&](NodeId n) {
        if (passes_children_on(fo::kind(tree, n))) return fo::Walk::Into;
        if (auto r = build_one(engine, ctx, n, parent, markers); !r) {
            error = std::move(r.error());
            return fo::Walk::Stop;
        }
        return fo::Walk::Over;
    });
    if (error) return fail(std::move(*error));
    return std::nullopt;
}

Result<AreaTree> layout(const LayoutEngine& engine, const FoTree& tree) {
    AreaTree areas;
    IdRegistry registry;
    MarkerMap markers;
    StyleMemo styles;
    // Most nodes give at most one area (a block, a text run); reserving once
    // spares the arena its growth. Untouched capacity costs address space
    // only.
    areas.areas.reserve(tree.nodes.size());
    // The areas' texts are the text runs and a few digits or dots for other
    // elements (page numbers, citations, leaders); a larger guess costs
    // address space only.
    std::size_t text_bytes = 0;
    for (const FoNode& node : tree.nodes) {
        text_bytes += node.data.kind == ElementKind::Text ? node.data.text().size() : 8;
    }
    areas.reserve_texts(text_bytes);
    // Every element id is registered once its area exists.
    registry.ids.reserve(tree.ids.size());
    if (!tree.nodes.empty()) {
        auto r = build_areas(engine, tree, 0, areas, std::nullopt, registry, markers, &styles);
        if (!r) return fail(std::move(r.error()));
    }
    resolve_citations(registry, areas);
    return areas;
}

}  // namespace korvo

namespace korvo {

StreamingLayout::StreamingLayout(const LayoutEngine& engine, std::size_t document_size) : engine_(engine) {
    // As `layout` reserves by the tree: a node takes some dozens of bytes of
    // a document, and room not used costs address space only. Beyond a
    // gigabyte of it, the areas grow as they come.
    constexpr std::size_t kMostReserved = std::size_t{1} << 24;
    areas_.areas.reserve(std::min(document_size / 16, kMostReserved));
    areas_.reserve_texts(document_size);
}

bool StreamingLayout::may_release(ElementKind kind) const {
    return builds_areas(kind) || passes_children_on(kind);
}

bool StreamingLayout::ready(const FoTree& tree, NodeId node) const {
    bool ready = true;
    fo::walk_subtree(tree, node, [&](NodeId n) {
        const ElementKind kind = fo::kind(tree, n);
        if (passes_children_on(kind)) return fo::Walk::Into;
        if (kind == ElementKind::PageSequence) {
            const auto* seq = fo::fields<PageSequenceFields>(tree, n);
            if (!find_page_master(tree, seq ? std::string_view(seq->master_reference) : std::string_view())) {
                ready = false;
                return fo::Walk::Stop;
            }
        }
        return fo::Walk::Over;
    });
    return ready;
}

void StreamingLayout::lay_out(const FoTree& tree, NodeId node) {
    try {
        auto r = build_areas(engine_, tree, node, areas_, std::nullopt, registry_, markers_, &styles_);
        if (!r) error_ = std::move(r.error());
    } catch (...) {
        // Thrown only once the reading has ended well, as `layout` would.
        exception_ = std::current_exception();
    }
}

TopLevelSink::Next StreamingLayout::element_read(const FoTree& tree, NodeId node) {
    last_read_ = node;
    if (waiting_) return Next::Keep;
    // After a failure nothing more is laid out, and nothing is needed.
    if (!error_ && !exception_) {
        if (!ready(tree, node)) {
            waiting_ = node;
            return Next::StopReleasing;
        }
        lay_out(tree, node);
    }
    // The child goes: the markers it left point into it (the next
    // page-sequence would replace them first), and its lists' addresses
    // will serve lists read later.
    empty_map(markers_);
    styles_.forget_lists();
    return Next::Release;
}

Result<AreaTree> StreamingLayout::finish(const FoTree& tree) {
    if (!error_ && !exception_ && !tree.nodes.empty()) {
        if (fo::kind(tree, 0) != ElementKind::Root) {
            lay_out(tree, 0);
        } else {
            // What waits, or the children left open by a document that
            // ended early (those handed over are released or build nothing).
            std::optional<NodeId> c = waiting_ ? waiting_ : fo::first_child(tree, 0);
            for (; c && !error_ && !exception_; c = fo::next_sibling(tree, *c)) {
                if (waiting_ || !last_read_ || *c > *last_read_) lay_out(tree, *c);
            }
        }
    }
    if (exception_) std::rethrow_exception(exception_);
    if (error_) return fail(std::move(*error_));
    resolve_citations(registry_, areas_);
    return std::move(areas_);
}

}  // namespace korvo
