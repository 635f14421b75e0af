#pragma once
// Floats in a single-column flow: boxes at the left or right edge that
// narrow the blocks beside them, and clear, which moves content below them.
#include <optional>
#include <vector>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/flow/length_sums.hpp"
#include "layout/support/build_context.hpp"
#include "layout/traits/traits.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

struct FloatEntry {
    Length top = 0;
    Length bottom = 0;
    Length width = 0;
};

// The floats of one side that have not been passed yet. Only sums and
// maxima are asked of it, so the entries are kept as a heap on `bottom` with
// running aggregates: passing floats and the usual intrusion query cost no
// walk over all floats. Any other query (content moved back above floats'
// tops) is answered from sums by top and by bottom, again without a walk.
class FloatList {
public:
    void add(FloatEntry e);
    // Drops every entry whose bottom is not below y.
    void remove_passed(Length y);
    // The widths of the entries with top <= y < bottom.
    Length intrusion(Length y) const;
    // The greatest bottom, if any entry is left.
    std::optional<Length> max_bottom() const;
    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }

private:
    std::vector<FloatEntry> heap_;  // min-heap on bottom
    Length width_sum_ = 0;          // wrapping sum of every entry's width
    Length max_bottom_ = 0;         // valid while the list is not empty
    Length max_top_ = 0;            // an upper bound of the entries' tops
    // The widths of the entries with top < bottom (no other spans any y),
    // by top and by bottom: those spanning y are those with top <= y less
    // those with bottom <= y.
    LengthSums by_top_;
    LengthSums by_bottom_;
};

struct FloatLists {
    FloatList left;
    FloatList right;
};

enum class FloatSide : std::uint8_t { Left, Right };

// The side a float goes to, from its float property; nothing for a float
// that does not float (none, the initial value, anything unknown).
std::optional<FloatSide> float_side(const PropertyList* list, bool odd_page);

// Where content continues after clearing the floats of the given side.
Length clear_position(const FloatLists& lists, ClearValue clear, Length y);

// The first positive width, inline-progression-dimension or (for an
// external-graphic) content-width among the float's children, else a third
// of the available width.
Length float_width(const FoTree& tree, NodeId float_node, Length available_width);

// Places a float at y beside the floats already there, lays its blocks out
// inside it and records it in `lists`. Absent when the node is not a float
// or does not float.
Result<std::optional<AreaId>> layout_float(BuildContext& ctx, NodeId float_node, AreaId region, Length y,
                                           Length available_width, bool odd_page, FloatLists& lists);

// Lays the float's children out inside `float_area` and sets its height:
// the final y, or 50 pt when that is not positive.
Result<void> fill_float(BuildContext& ctx, NodeId float_node, AreaId float_area);

}  // namespace korvo
