/*
 * Builds leader areas as wide as the given line width. A dots leader becomes a Text area holding a
 * counted row of dots. A rule or space leader stays a Leader area, with its pattern recorded in
 * its traits.
 */
#include "layout/block/leader.hpp"

#include <algorithm>
#include <cmath>

#include "layout/support/build_context.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {

std::uint64_t leader_dot_count(Length width, Length pattern_width) {
    // Counts whole patterns in points, for example a width of 100000 and a pattern of 5000 give 20
    // dots.
    const double fit = std::floor((width / 1000.0) / (pattern_width / 1000.0));
    std::uint64_t count = saturating_cast<std::uint64_t>(fit);
    // A pattern wider than the line still gets one dot.
    if (count == 0) count = 1;
    // A zero pattern width would ask for unboundedly many dots: it gets one
    // per point of the width. No leader holds more than kMaxLeaderDots.
    if (pattern_width == 0) {
        // Whole points only, so a width of 3500 gives 3 dots, and a width of zero or less gives 1.
        const std::uint64_t points = width > 0 ? static_cast<std::uint64_t>(width) / 1000 : 0;
        count = std::max<std::uint64_t>(points, 1);
    }
    return std::min(count, kMaxLeaderDots);
}

Result<void> layout_leader(const PropertyList* properties, AreaTree& areas, AreaId parent, Length width,
                           Length height, StyleId block_style) {
    // A leader with no pattern set is treated as "space".
    std::string pattern = read_string(properties, PropertyId::LeaderPattern).value_or("space");

    Area area(AreaType::Leader);
    area.width = width;
    area.height = height;
    // The block's traits are copied and then interned as a new style, so the block's own style is
    // left unchanged.
    Traits traits = areas.style(block_style);
    if (pattern == "dots") {
        const Length pattern_width = length_or(properties, PropertyId::LeaderPatternWidth, 5000);
        area.kind = AreaType::Text;
        area.content = areas.repeated_text_content(leader_dot_count(width, pattern_width), '.');
    } else if (pattern == "rule") {
        // Thickness and style replace the block's values only when the leader sets them.
        if (auto t = read_length(properties, PropertyId::RuleThickness)) traits.rule_thickness = *t;
        if (auto s = read_string(properties, PropertyId::RuleStyle)) traits.rule_style = std::move(*s);
    }
    traits.leader_pattern = std::move(pattern);
    area.style = areas.intern(traits);
    auto id = push_child_area(areas, parent, area);
    if (!id) return fail(std::move(id.error()));
    return {};
}

}  // namespace korvo
