#pragma once
// The walk of the PDF and SVG writers over the areas below a page: depth
// first in sibling order, each area at its absolute position, with a clip
// that an area opens closed after its children. The walk keeps its own
// stack, so nesting depth costs no call depth.
#include <vector>

#include "layout/area/area_tree.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// What drawing one area asks of the walk.
struct AreaDrawn {
    bool clipped = false;         // a clip is open until the area's children are done
    bool visit_children = false;  // the area's children are drawn next
};

// A Painter has a type `Saved` and three members:
//   Saved save();  the painter's state before an area is drawn
//   AreaDrawn draw(AreaId id, const Area& area, Length x, Length y);
//     (x, y) is the area's absolute top-left corner
//   void end_clip(const Saved& before);  closes the clip of an area drawn
//     in state `before`
// Draws every descendant of `parent` (not `parent` itself), whose absolute
// origin is (origin_x, origin_y). Fails only for links that do not form a
// tree (an area reached twice).
template <class Painter>
Result<void> walk_area_descendants(const AreaTree& tree, AreaId parent, Length origin_x, Length origin_y,
                                   Painter& painter) {
    if (parent >= tree.size()) return {};
    struct Frame {
        AreaLink next;
        Length x;
        Length y;
        bool close_clip;
        typename Painter::Saved before;
    };
    std::vector<Frame> stack;
    stack.reserve(32);  // pages nest a few levels deep
    stack.push_back({tree[parent].first_child, origin_x, origin_y, false, {}});
    std::size_t visits = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.next || *frame.next >= tree.size()) {
            if (frame.close_clip) painter.end_clip(frame.before);
            stack.pop_back();
            continue;
        }
        const AreaId id = *frame.next;
        const Area& area = tree[id];
        frame.next = area.next_sibling;
        // In a tree every area is reached at most once.
        if (++visits > tree.size()) return fail_other("Area links do not form a tree");

        const Length x = length_add(frame.x, area.x);
        const Length y = length_add(frame.y, area.y);
        typename Painter::Saved before = painter.save();
        const AreaDrawn drawn = painter.draw(id, area, x, y);
        if (drawn.visit_children && area.first_child) {
            // `frame` is stale from here.
            stack.push_back({area.first_child, x, y, drawn.clipped, before});
        } else if (drawn.clipped) {
            painter.end_clip(before);
        }
    }
    return {};
}

}  // namespace korvo
