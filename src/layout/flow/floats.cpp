/*
 * Places floats at the left or right edge of a single-column flow and keeps, for each side, a
 * FloatList of the floats not yet passed. The flow adds each float after laying it out. It calls
 * remove_passed as y advances and asks intrusion for how far that side's floats narrow content at
 * y. clear_position asks max_bottom where content may go on below them. An entry is added only
 * after its height is known, because fill_float lays the float's children out first.
 */
#include "layout/flow/floats.hpp"

#include <algorithm>

#include "layout/block/block.hpp"
#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"
#include "layout/traits/keywords.hpp"

namespace korvo {
namespace {

// The height a float gets when its laid-out content has no positive height, which the header gives
// as 50 pt.
constexpr Length kEmptyFloatHeight = 50000;

// Inside and outside depend on the page: the left side on odd pages.
enum class Placement : std::uint8_t { Left, Right, Inside, Outside };
// Start and end map to the left and right sides directly. Inside and outside are resolved later,
// in float_side, from whether the page is odd.
constexpr KeywordRow<Placement> kPlacements[] = {
    {"left", Placement::Left},    {"start", Placement::Left},    {"right", Placement::Right},
    {"end", Placement::Right},    {"inside", Placement::Inside}, {"outside", Placement::Outside},
};

// The std heap functions keep the greatest element at the front, so ordering by "greater bottom"
// puts the smallest bottom there, making a min-heap on bottom.
bool later_bottom(const FloatEntry& a, const FloatEntry& b) { return a.bottom > b.bottom; }

// A zero or negative length counts as not set, so the caller goes on to the next property.
std::optional<Length> positive_length(const PropertyList* list, PropertyId id) {
    auto v = read_length(list, id);
    if (v && *v > 0) return v;
    return std::nullopt;
}

}  // namespace

void FloatList::add(FloatEntry e) {
    // On an empty list the maxima are set rather than combined, because their old values no longer
    // describe any entry.
    if (heap_.empty()) {
        max_bottom_ = e.bottom;
        max_top_ = e.top;
    } else {
        max_bottom_ = std::max(max_bottom_, e.bottom);
        max_top_ = std::max(max_top_, e.top);
    }
    width_sum_ = length_add(width_sum_, e.width);
    // An entry with top >= bottom is counted in width_sum_ but spans no y. It is left out of the
    // two LengthSums so that their difference covers only spanning entries.
    if (e.top < e.bottom) {
        by_top_.add(e.top, e.width);
        by_bottom_.add(e.bottom, e.width);
    }
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), later_bottom);
}

void FloatList::remove_passed(Length y) {
    // The front holds the smallest bottom, so popping stops at the first entry still below y.
    // pop_heap moves that entry to the back, where it is read before pop_back removes it.
    while (!heap_.empty() && heap_.front().bottom <= y) {
        std::pop_heap(heap_.begin(), heap_.end(), later_bottom);
        const FloatEntry& e = heap_.back();
        width_sum_ = length_sub(width_sum_, e.width);
        if (e.top < e.bottom) {
            by_top_.remove(e.top, e.width);
            by_bottom_.remove(e.bottom, e.width);
        }
        heap_.pop_back();
    }
    // Once the list is empty the sums are reset to exactly zero, rather than left to the
    // subtractions. max_bottom_ and max_top_ are not touched here, because add sets them again for
    // the next entry.
    if (heap_.empty()) {
        width_sum_ = 0;
        by_top_.clear();
        by_bottom_.clear();
    }
}

Length FloatList::intrusion(Length y) const {
    if (heap_.empty()) return 0;
    // Usual case: every float left spans y.
    if (heap_.front().bottom > y && max_top_ <= y) return width_sum_;
    // max_top_ is never lowered when entries are removed, so it stays an upper bound on the tops.
    // In the fast path every entry has top <= y < bottom, and so top < bottom as well, which means
    // width_sum_ equals the spanning sum.
    if (max_bottom_ <= y) return 0;
    // For example, take floats [0, 100) of width 30 and [50, 200) of width 20. At y 20, the widths
    // with top <= 20 add up to 30 and none have bottom <= 20, so the result is 30. At y 60 the
    // fast path gives 50.
    return length_sub(by_top_.at_most(y), by_bottom_.at_most(y));
}

std::optional<Length> FloatList::max_bottom() const {
    if (heap_.empty()) return std::nullopt;
    return max_bottom_;
}

std::optional<FloatSide> float_side(const PropertyList* list, bool odd_page) {
    // An absent float property, and any keyword missing from kPlacements such as none, give no
    // side.
    auto v = read_property(list, PropertyId::Float);
    if (!v) return std::nullopt;
    const std::optional<Placement> placement = match_keyword(*v, kPlacements);
    if (!placement) return std::nullopt;
    switch (*placement) {
        case Placement::Left: return FloatSide::Left;
        case Placement::Right: return FloatSide::Right;
        case Placement::Inside: return odd_page ? FloatSide::Left : FloatSide::Right;
        case Placement::Outside: return odd_page ? FloatSide::Right : FloatSide::Left;
    }
    // Reached only by a Placement value outside the four cases above.
    return std::nullopt;
}

Length clear_position(const FloatLists& lists, ClearValue clear, Length y) {
    // Gives the side's greatest remaining bottom when it lies below current, and otherwise
    // current. Content never moves up.
    auto beyond = [y](const FloatList& list, Length current) {
        auto b = list.max_bottom();
        return b && *b > current ? *b : current;
    };
    switch (clear) {
        case ClearValue::Left:
        case ClearValue::Start: return beyond(lists.left, y);
        case ClearValue::Right:
        case ClearValue::End: return beyond(lists.right, y);
        // Both clears the left side first and then the right side, starting from that result, so
        // content goes below the lower of the two maxima.
        case ClearValue::Both: return beyond(lists.right, beyond(lists.left, y));
        case ClearValue::None: break;
    }
    return y;
}

Length float_width(const FoTree& tree, NodeId float_node, Length available_width) {
    if (fo::exists(tree, float_node)) {
        // Only the float's direct children are looked at, in order. For each child, width comes
        // first, then inline-progression-dimension, then content-width (for external-graphics
        // only). Children without a property list are skipped.
        for (auto c = fo::first_child(tree, float_node); c; c = fo::next_sibling(tree, *c)) {
            const PropertyList* props = fo::properties(tree, *c);
            if (!props) continue;
            if (auto w = positive_length(props, PropertyId::Width)) return *w;
            if (auto w = positive_length(props, PropertyId::InlineProgressionDimension)) return *w;
            if (fo::kind(tree, *c) == ElementKind::ExternalGraphic) {
                if (auto w = positive_length(props, PropertyId::ContentWidth)) return *w;
            }
        }
    }
    // The fallback also applies when the node does not exist. For example, an available width of
    // 450000 gives 150000.
    return length_div(available_width, 3);
}

Result<void> fill_float(BuildContext& ctx, NodeId float_node, AreaId float_area) {
    // The float's children are stacked to the width the area already has. The y they end at
    // becomes the area's height.
    auto y = stack_blocks(ctx, float_node, float_area, ctx.areas[float_area].width);
    if (!y) return fail(std::move(y.error()));
    ctx.areas[float_area].height = *y > 0 ? *y : kEmptyFloatHeight;
    return {};
}

Result<std::optional<AreaId>> layout_float(BuildContext& ctx, NodeId float_node, AreaId region, Length y,
                                           Length available_width, bool odd_page, FloatLists& lists) {
    const FoTree& tree = ctx.tree;
    if (!fo::exists(tree, float_node)) return fo::node_not_found(float_node);
    if (fo::kind(tree, float_node) != ElementKind::Float) return std::nullopt;
    const PropertyList* props = fo::properties(tree, float_node);
    auto side = float_side(props, odd_page);
    if (!side) return std::nullopt;

    const Length w = float_width(tree, float_node, available_width);
    FloatList& list = *side == FloatSide::Left ? lists.left : lists.right;
    // A left float starts right after the left floats that already span y. A right float ends
    // where the right floats' intrusion begins. For example, with an available width of 600000, a
    // right intrusion of 100000 and w 150000, x is 350000. Floats on the other side do not shift
    // it.
    const Length x = *side == FloatSide::Left
                         ? list.intrusion(y)
                         : length_sub(length_sub(available_width, list.intrusion(y)), w);

    Area area(AreaType::Float);
    area.x = x;
    area.y = y;
    area.width = w;
    area.style = ctx.style_of(props);
    // The area must exist before it is filled, because fill_float lays the children out into it
    // and sets its height.
    auto id = push_child_area(ctx.areas, region, area);
    if (!id) return fail(std::move(id.error()));
    if (auto r = fill_float(ctx, float_node, *id); !r) return fail(std::move(r.error()));

    // The entry is recorded only now, since its bottom depends on the height that fill_float set.
    list.add({y, length_add(y, ctx.areas[*id].height), w});
    return *id;
}

}  // namespace korvo
