#pragma once
// The small keyword readers that layout shares. Keywords written in a
// document arrive as String values, those of initial values as Enum codes.
#include <optional>
#include <string_view>

#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"
#include "layout/traits/traits.hpp"

namespace korvo {

// Exact, case-sensitive border-style keywords; anything else gives nothing.
std::optional<BorderStyle> parse_border_style(std::optional<std::string_view> text);

// The clear property of `list`; None for anything unrecognised.
ClearValue parse_clear(const PropertyList& list);

// A written break keyword; Auto for anything else.
BreakValue parse_break_value(const PropertyValue& value);

// keep-together, keep-with-next, keep-with-previous: "always", an integer
// strength, or Auto.
Keeps read_keeps(const PropertyList& list);

}  // namespace korvo
