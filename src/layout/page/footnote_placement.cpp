/*
 * Stacks a page's recorded footnote bodies at the bottom of the body rectangle. It first totals
 * the gap and every body's height, then sets a rule area that much above the body's bottom edge,
 * then lays the bodies one under another at the body's x and full width. Each body is appended to
 * the page as a child.
 */
#include "layout/page/footnote_placement.hpp"

#include <utility>
#include <vector>

namespace korvo {
namespace {

// Measured from the separator's top to the first body, and counted into the total so the stack
// ends exactly at the body's bottom.
constexpr Length kSeparatorGap = 7000;

}  // namespace

Result<void> place_footnotes(AreaTree& areas, AreaId page, const Rect& body) {
    auto it = areas.footnotes.find(page);
    if (it == areas.footnotes.end() || it->second.empty()) return {};
    // The loop below reads this copy, not the map entry through `it`, while areas are pushed onto
    // the page.
    const std::vector<AreaId> bodies = it->second;

    // Ids past the area tree add nothing here and are skipped again below, so the total matches
    // what is placed. Example: a body at y 72000 with height 648000 and bodies of 10000 and 5000
    // give a total of 22000. The rule goes at 698000, the first body at 705000 and the second at
    // 715000, and the stack ends at 720000.
    Length total = kSeparatorGap;
    for (AreaId b : bodies)
        if (b < areas.size()) total = length_add(total, areas[b].height);

    Area separator(AreaType::FootnoteSeparator);
    separator.x = body.x;
    separator.y = length_sub(length_add(body.y, body.height), total);
    separator.width = length_div(body.width, 3);
    separator.height = 1000;
    Traits rule;
    rule.border_widths = Sides<Length>{1000, 0, 0, 0};
    rule.border_styles =
        Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::None, BorderStyle::None, BorderStyle::None};
    const Color black{0, 0, 0, 255};
    rule.border_colors = Sides<Color>{black, black, black, black};
    separator.style = areas.intern(rule);
    Length y = length_add(separator.y, kSeparatorGap);
    if (auto r = push_child_area(areas, page, separator); !r) return fail(std::move(r.error()));

    for (AreaId b : bodies) {
        if (b >= areas.size()) continue;
        Area& a = areas[b];
        a.x = body.x;
        a.y = y;
        a.width = body.width;
        y = length_add(y, a.height);
        if (auto r = append_area_child(areas, page, b); !r) return r;
    }
    return {};
}

}  // namespace korvo
