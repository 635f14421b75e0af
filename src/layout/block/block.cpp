/*
 * Lays out blocks into the area tree. layout_block reads a block's setup, memoized per style
 * situation. It places a Block area inside the indents and hands the children to PieceBuilder,
 * which turns inline content into text, leader and footnote-citation areas. stack_blocks places
 * sibling blocks one under another and passes a FootnoteQueue down. layout_footnote cites a
 * footnote. It then either queues the body on the caller's queue or lays the bodies out itself,
 * last in first out. A page-number citation becomes a "0" text area recorded in the registry.
 */
#include "layout/block/block.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "layout/block/inline.hpp"
#include "layout/block/leader.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"
#include "layout/traits/keywords.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

bool is_block(ElementKind k) { return k == ElementKind::Block || k == ElementKind::BlockContainer; }

// A missing property reads as Auto.
BreakValue read_break(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    return v ? parse_break_value(*v) : BreakValue::Auto;
}

// Auto is stored as absent, so blocks without breaks can share the default facts entry.
std::optional<BreakValue> unless_auto(BreakValue v) {
    if (v == BreakValue::Auto) return std::nullopt;
    return v;
}

// Keeps are stored only when some keep is not Auto, which also keeps the facts sharable.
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
    // Only the first piece that builds something gets the text indent. first_piece_ is cleared
    // after it.
    Length indent() const { return first_piece_ ? setup_.text_indent : 0; }

    StyleId aligned(StyleId style) { return ctx_.styles.with_text_align(ctx_.areas, style, setup_.piece_align); }

    // The block's own traits with the pieces' alignment, for its text runs.
    StyleId text_style() {
        // Computed on the first text run and reused, since every text child of the block has the
        // same style.
        if (!has_text_style_) {
            text_style_ = aligned(setup_.style);
            has_text_style_ = true;
        }
        return text_style_;
    }

    Result<void> text_area(StyleId style, AreaContent content) {
        const Length x = indent();
        Area area(AreaType::Text);
        area.x = x;
        // The text area runs from its x to the inner width, so the first one is narrower by the
        // indent.
        area.width = length_sub(inner_width_, x);
        area.height = setup_.line_height;
        area.style = style;
        area.content = content;
        auto id = push_child_area(ctx_.areas, block_, area);
        if (!id) return fail(std::move(id.error()));
        // Remembered so that a page-number citation can name the area it just made.
        last_text_ = *id;
        return {};
    }

    // The children of an inline or a link, the first at the indent. One
    // without children builds nothing and keeps the indent for what follows.
    Result<void> inline_children(NodeId node, StyleId style) {
        auto first = fo::first_child(ctx_.tree, node);
        if (!first) return {};
        Length x = indent();
        for (auto c = first; c; c = fo::next_sibling(ctx_.tree, *c)) {
            if (auto r = layout_inline(ctx_, *c, block_, inner_width_, setup_.line_height, style, x); !r) return r;
            // Only the first child starts at the indent; the rest start at 0.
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
                return inline_children(child, ctx_.style_of(props));
            case ElementKind::BasicLink: {
                // An external destination wins over an internal one. The destination becomes a
                // trait, and the changed traits are interned, so links to the same target share
                // one style entry.
                StyleId style = aligned(ctx_.style_of(props));
                if (const auto* f = fo::fields<LinkFields>(tree, child)) {
                    const std::optional<std::string_view> target =
                        f->external_destination ? f->external_destination : f->internal_destination;
                    if (target) {
                        Traits t = ctx_.areas.style(style);
                        t.link_destination = *target;
                        style = ctx_.areas.intern(t);
                    }
                }
                return inline_children(child, style);
            }
            case ElementKind::PageNumberCitation: {
                // The area shows "0" and is recorded in pending_citations with the ref-id. A
                // citation without fields records an empty id.
                if (auto r = text_area(aligned(ctx_.style_of(props)), ctx_.areas.text_content("0")); !r) return r;
                const auto* f = fo::fields<CitationFields>(tree, child);
                ctx_.registry.pending_citations.push_back({last_text_, std::string(f ? f->ref_id : std::string_view())});
                break;
            }
            case ElementKind::Leader:
                // The leader takes no indent, but it still ends the first piece.
                if (auto r = layout_leader(props, ctx_.areas, block_, inner_width_, setup_.line_height, setup_.style);
                    !r)
                    return r;
                break;
            case ElementKind::Footnote:
                // The block's parent and the current indent go along for the footnote citation,
                // and the queue decides where the body is laid out.
                if (auto r = layout_footnote(ctx_, child, block_, block_parent_, inner_width_, setup_.line_height,
                                             setup_.style, indent(), queue_);
                    !r)
                    return r;
                break;
            case ElementKind::PageNumber: {
                std::string number;  // short enough to need no allocation
                // The page number that the registry holds at the time the block is built.
                append_uint(number, ctx_.registry.page_number);
                if (auto r = text_area(aligned(ctx_.style_of(props)), ctx_.areas.text_content(number)); !r) return r;
                break;
            }
            case ElementKind::Text:
                if (auto r = text_area(text_style(), ctx_.areas.text_content(fo::text_of(tree, child))); !r) return r;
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
    StyleId text_style_ = kUnsetStyle;
    bool has_text_style_ = false;
    bool first_piece_ = true;
    AreaId last_text_ = 0;
};

// Each property is read with its default: lengths 0, breaks Auto, widows and orphans 2.
BlockSetup compute_block_setup(BuildContext& ctx, const PropertyList* list) {
    BlockSetup s;
    s.style = ctx.style_of(list);
    s.space_before = length_or(list, PropertyId::SpaceBefore, 0);
    s.start_indent = length_or(list, PropertyId::StartIndent, 0);
    s.end_indent = length_or(list, PropertyId::EndIndent, 0);
    s.text_indent = length_or(list, PropertyId::TextIndent, 0);
    BlockFacts facts;
    if (list) {
        const Keeps keeps = read_keeps(*list);
        if (any_keep(keeps)) facts.keeps = keeps;
    }
    s.break_before = read_break(list, PropertyId::BreakBefore);
    s.break_after = read_break(list, PropertyId::BreakAfter);
    facts.break_before = unless_auto(s.break_before);
    facts.break_after = unless_auto(s.break_after);
    facts.widows = read_integer(list, PropertyId::Widows).value_or(2);
    facts.orphans = read_integer(list, PropertyId::Orphans).value_or(2);
    // Facts left at every default equal BlockFacts{}, so they intern to entry 0, kDefaultFacts.
    s.facts = ctx.areas.intern_facts(facts);
    const Traits& traits = ctx.areas.style(s.style);
    // The line height is the effective font size.
    s.line_height = effective_font_size(traits);
    // Unset alignment falls back to Left for the pieces.
    s.piece_align = traits.text_align == TextAlign::Unset ? TextAlign::Left : traits.text_align;
    return s;
}

}  // namespace

BlockSetup read_block_setup(BuildContext& ctx, const PropertyList* list) {
    // Every block in the same situation reads the same setup.
    const StyleMemo::Situation situation = ctx.styles.situation_of(list);
    // A memo hit skips reading properties and interning facts.
    if (const BlockSetup* known = ctx.styles.block_setup(situation)) return *known;
    const BlockSetup setup = compute_block_setup(ctx, list);
    ctx.styles.remember_block_setup(situation, setup);
    return setup;
}

Result<AreaId> build_block(BuildContext& ctx, NodeId node, AreaId parent, const BlockSetup& setup, Length x,
                           Length y, Length width, FootnoteQueue* queue) {
    Area area(AreaType::Block);
    area.x = x;
    area.y = y;
    area.width = width;
    // A block starts one line high.
    area.height = setup.line_height;
    area.style = setup.style;
    area.facts = setup.facts;
    auto block = push_child_area(ctx.areas, parent, area);
    // When the parent is missing, the area is already pushed and stays in the tree without a
    // parent.
    if (!block) return block;

    // The block's own parent goes along as block_parent for footnote citations.
    PieceBuilder pieces(ctx, *block, parent, width, setup, queue);
    if (auto r = pieces.build(node); !r) return fail(std::move(r.error()));

    // The id is registered only after every piece has been built without error.
    if (auto id = fo::id_of(ctx.tree, node)) register_id(ctx.registry, *id, *block);
    return *block;
}

Result<std::optional<AreaId>> layout_block(BuildContext& ctx, NodeId node, AreaId parent, Length y,
                                           Length available_width, FootnoteQueue* queue) {
    // A missing node fails. An existing node that is not a block returns no area, and stack_blocks
    // then leaves y where it is.
    if (!fo::exists(ctx.tree, node)) return fo::node_not_found(node);
    if (!is_block(fo::kind(ctx.tree, node))) return std::nullopt;
    const BlockSetup setup = read_block_setup(ctx, fo::properties(ctx.tree, node));
    // For example, an available width of 400 with start indent 20 and end indent 30 gives 350. The
    // block sits at x 20, and its y is moved down by space-before.
    const Length width = length_sub(length_sub(available_width, setup.start_indent), setup.end_indent);
    auto block = build_block(ctx, node, parent, setup, setup.start_indent, length_add(y, setup.space_before), width,
                             queue);
    if (!block) return fail(std::move(block.error()));
    return *block;
}

Result<std::optional<AreaId>> layout_block(const FoTree& tree, NodeId node, AreaTree& areas, AreaId parent,
                                           Length y, Length available_width, IdRegistry& registry,
                                           StyleMemo* styles) {
    // EntryContext bundles the separate arguments for the context overload.
    EntryContext ctx(tree, areas, registry, styles);
    return layout_block(ctx, node, parent, y, available_width);
}

Result<void> layout_footnote(BuildContext& ctx, NodeId footnote, AreaId block_area, AreaId block_parent,
                             Length available_width, Length line_height, StyleId block_style, Length x,
                             FootnoteQueue* queue) {
    auto work = cite_footnote(ctx, footnote, block_area, block_parent, available_width, line_height, block_style, x);
    if (!work) return fail(std::move(work.error()));
    // When cite_footnote gives no work, nothing is laid out.
    if (!*work) return {};
    // With a caller's queue, the body waits there for that caller's loop.
    if (queue) {
        queue->pending.push_back(**work);
        return {};
    }
    // The bodies of the footnotes that this body's blocks cite wait in a
    // queue, last in first out, however deeply they nest.
    FootnoteQueue local{{**work}};
    while (!local.pending.empty()) {
        const FootnoteQueue::Work next = local.pending.back();
        local.pending.pop_back();
        // The body's blocks get &local, so footnotes they cite are pushed onto this same queue
        // rather than laid out by recursion.
        auto height = stack_blocks(ctx, next.body, next.body_area, next.width, &local);
        if (!height) return fail(std::move(height.error()));
        finish_footnote_body(ctx.areas, next, *height);
    }
    return {};
}

Result<void> layout_footnote(const FoTree& tree, NodeId footnote, AreaTree& areas, AreaId block_area,
                             AreaId block_parent, Length available_width, Length line_height, StyleId block_style,
                             Length x, IdRegistry& registry, StyleMemo* styles) {
    EntryContext ctx(tree, areas, registry, styles);
    return layout_footnote(ctx, footnote, block_area, block_parent, available_width, line_height, block_style, x,
                           nullptr);
}

Result<Length> stack_blocks(BuildContext& ctx, NodeId container, AreaId into, Length width, FootnoteQueue* queue) {
    // y follows the bottom of the last block placed. Space-before is added inside layout_block.
    Length y = 0;
    for (auto c = fo::first_child(ctx.tree, container); c; c = fo::next_sibling(ctx.tree, *c)) {
        auto r = layout_block(ctx, *c, into, y, width, queue);
        if (!r) return fail(std::move(r.error()));
        if (*r) {
            const Area& a = ctx.areas[**r];
            y = length_add(a.y, a.height);
        }
    }
    // The bottom of the last block, or 0 when the container holds no blocks.
    return y;
}

}  // namespace korvo
