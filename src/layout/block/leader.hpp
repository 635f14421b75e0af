#pragma once
// Leaders: a row of dots as text, or a rule or space as a Leader area,
// always as wide as the block's line.
#include <cstdint>
#include <string>

#include "core/properties/property_list.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/traits/traits.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// No line is wider than the 14400 pt that a PDF page can hold; a dot leader
// never holds more dots than that, however narrow its pattern.
inline constexpr std::uint64_t kMaxLeaderDots = 14400;

// The number of dots of a dots leader `width` wide with the given pattern
// width: whole patterns that fit, at least 1, one per point of the width for
// a zero pattern width, and never more than kMaxLeaderDots.
std::uint64_t leader_dot_count(Length width, Length pattern_width);

// A Leader area (a Text area of dots for the dots pattern) with the block's
// traits and the leader's own.
Result<void> layout_leader(const PropertyList* properties, AreaTree& areas, AreaId parent, Length width,
                           Length height, StyleId block_style);

}  // namespace korvo
