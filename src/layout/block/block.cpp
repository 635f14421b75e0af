#include "layout/block/block.hpp"

#include <string>

#include "layout/block/footnote.hpp"
#include "layout/block/inline.hpp"
#include "layout/block/leader.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"
#include "layout/traits/keywords.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

bool is_block(ElementKind k) { return k == ElementKind::Block || k == ElementKind::BlockContainer; }

BreakValue read_break(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    return v ? parse_break_value(*v) : BreakValue::Auto;
}

std::optional<BreakValue> unless_auto(BreakValue v) {
    if (v == BreakValue::Auto) return std::nullopt;
    return v;
}

bool any_keep(const Keeps& k) {
    return k.keep_together.kind != Keep::Kind::Auto || k.keep_with_next.kind != Keep::Kind::Auto ||
           k.keep_with_previous.kind != Keep::Kind::Auto;
}

// The pieces of one block: every piece sits at y 0 of the block, the first
// one at the text indent.
class PieceBuilder {
public:
    PieceBuilder(BuildContext& ctx, AreaId block, AreaId block_parent, Length inner_width,
                 const BlockSetup& setup, FootnoteQueue* queue)
        : ctx_(ctx), block_(block), block_parent_(block_parent), inner_width_(inner_width), setup_(setup),
          queue_(queue) {}

    Result<void> build(NodeId block_node) {
        for (auto c = fo::first_child(ctx_.tree, block_node); c; c = fo::next_sibling(ctx_.tree, *c)) {
            if (auto r = piece(*c); !r) return r;
        }
        return {};
    }

private:
    Length indent() const { return first_piece_ ? setup_.text_indent : 0; }

    Traits aligned(Traits t) const {
        t.text_align = setup_.piece_align;
        return t;
    }

    Result<void> text_area(Traits traits, std::string text) {
        const Length x = indent();
        Area area(AreaType::Text);
        area.x = x;
        area.width = length_sub(inner_width_, x);
        area.height = setup_.line_height;
        area.traits = std::move(traits);
        area.content = AreaContent::text(std::move(text));
        auto id = push_child_area(ctx_.areas, block_, std::move(area));
        if (!id) return fail(std::move(id.error()));
        last_text_ = *id;
        return {};
    }

    // The children of an inline or a link, the first at the indent. One
    // without children builds nothing and keeps the indent for what follows.
    Result<void> inline_children(NodeId node, const Traits& traits) {
        auto first = fo::first_child(ctx_.tree, node);
        if (!first) return {};
        Length x = indent();
        for (auto c = first; c; c = fo::next_sibling(ctx_.tree, *c)) {
            if (auto r = layout_inline(ctx_.tree, *c, ctx_.areas, block_, inner_width_, setup_.line_height,
                                       traits, x);
                !r)
                return r;
            x = 0;
        }
        first_piece_ = false;
        return {};
    }

    Result<void> piece(NodeId child) {
        const FoTree& tree = ctx_.tree;
        const PropertyList* props = fo::properties(tree, child);
        switch (fo::kind(tree, child)) {
            case ElementKind::Inline:
                return inline_children(child, traits_of(props, ctx_.memo));
            case ElementKind::BasicLink: {
                Traits t = aligned(traits_of(props, ctx_.memo));
                if (const auto* f = fo::fields<LinkFields>(tree, child)) {
                    if (f->external_destination) t.link_destination = *f->external_destination;
                    else if (f->internal_destination) t.link_destination = *f->internal_destination;
                }
                return inline_children(child, t);
            }
            case ElementKind::PageNumberCitation: {
                if (auto r = text_area(aligned(traits_of(props, ctx_.memo)), "0"); !r) return r;
                const auto* f = fo::fields<CitationFields>(tree, child);
                ctx_.registry.pending_citations.push_back({last_text_, std::string(f ? f->ref_id : std::string_view())});
                break;
            }
            case ElementKind::Leader:
                if (auto r = layout_leader(props, ctx_.areas, block_, inner_width_, setup_.line_height,
                                           setup_.traits);
                    !r)
                    return r;
                break;
            case ElementKind::Footnote:
                if (auto r = layout_footnote(ctx_, child, block_, block_parent_, inner_width_, setup_.line_height,
                                             setup_.traits, indent(), queue_);
                    !r)
                    return r;
                break;
            case ElementKind::PageNumber: {
                std::string number;
                append_uint(number, ctx_.registry.page_number);
                if (auto r = text_area(aligned(traits_of(props, ctx_.memo)), std::move(number)); !r) return r;
                break;
            }
            case ElementKind::Text:
                if (auto r = text_area(aligned(setup_.traits), std::string(fo::text_of(tree, child))); !r) return r;
                break;
            default:
                // Nested blocks, lists, tables, graphics and the rest: nothing,
                // and the indent stays for the next piece.
                return {};
        }
        first_piece_ = false;
        return {};
    }

    BuildContext& ctx_;
    AreaId block_;
    AreaId block_parent_;
    Length inner_width_;
    const BlockSetup& setup_;
    FootnoteQueue* queue_;
    bool first_piece_ = true;
    AreaId last_text_ = 0;
};

}  // namespace

BlockSetup read_block_setup(const PropertyList* list, FontSizeMemo* memo) {
    BlockSetup s;
    s.traits = traits_of(list, memo);
    s.space_before = length_or(list, PropertyId::SpaceBefore, 0);
    s.start_indent = length_or(list, PropertyId::StartIndent, 0);
    s.end_indent = length_or(list, PropertyId::EndIndent, 0);
    s.text_indent = length_or(list, PropertyId::TextIndent, 0);
    if (list) s.keeps = read_keeps(*list);
    s.break_before = read_break(list, PropertyId::BreakBefore);
    s.break_after = read_break(list, PropertyId::BreakAfter);
    s.widows = read_integer(list, PropertyId::Widows).value_or(2);
    s.orphans = read_integer(list, PropertyId::Orphans).value_or(2);
    s.line_height = effective_font_size(s.traits);
    s.piece_align = s.traits.text_align == 4 ? 0 : s.traits.text_align;
    return s;
}

Result<AreaId> build_block(BuildContext& ctx, NodeId node, AreaId parent, const BlockSetup& setup, Length x,
                           Length y, Length width, FootnoteQueue* queue) {
    Area area(AreaType::Block);
    area.x = x;
    area.y = y;
    area.width = width;
    area.height = setup.line_height;
    area.traits = setup.traits;
    if (any_keep(setup.keeps)) area.keeps = setup.keeps;
    area.widows = setup.widows;
    area.orphans = setup.orphans;
    area.break_before = unless_auto(setup.break_before);
    area.break_after = unless_auto(setup.break_after);
    auto block = push_child_area(ctx.areas, parent, std::move(area));
    if (!block) return block;

    PieceBuilder pieces(ctx, *block, parent, width, setup, queue);
    if (auto r = pieces.build(node); !r) return fail(std::move(r.error()));

    if (auto id = fo::id_of(ctx.tree, node)) register_id(ctx.registry, *id, *block);
    return *block;
}

Result<std::optional<AreaId>> layout_block(BuildContext& ctx, NodeId node, AreaId parent, Length y,
                                           Length available_width, FootnoteQueue* queue) {
    if (!fo::exists(ctx.tree, node)) return fo::node_not_found(node);
    if (!is_block(fo::kind(ctx.tree, node))) return std::nullopt;
    const BlockSetup setup = read_block_setup(fo::properties(ctx.tree, node), ctx.memo);
    const Length width = length_sub(length_sub(available_width, setup.start_indent), setup.end_indent);
    auto block = build_block(ctx, node, parent, setup, setup.start_indent, length_add(y, setup.space_before), width,
                             queue);
    if (!block) return fail(std::move(block.error()));
    return *block;
}

Result<std::optional<AreaId>> layout_block(const FoTree& tree, NodeId node, AreaTree& areas, AreaId parent,
                                           Length y, Length available_width, IdRegistry& registry,
                                           FontSizeMemo* memo) {
    BuildContext ctx{tree, areas, registry, memo};
    return layout_block(ctx, node, parent, y, available_width);
}

Result<Length> stack_blocks(BuildContext& ctx, NodeId container, AreaId into, Length width, FootnoteQueue* queue) {
    Length y = 0;
    for (auto c = fo::first_child(ctx.tree, container); c; c = fo::next_sibling(ctx.tree, *c)) {
        auto r = layout_block(ctx, *c, into, y, width, queue);
        if (!r) return fail(std::move(r.error()));
        if (*r) {
            const Area& a = ctx.areas[**r];
            y = length_add(a.y, a.height);
        }
    }
    return y;
}

}  // namespace korvo
