#pragma once
#include <optional>
#include <string_view>

#include "core/properties/property_value.hpp"

namespace korvo {

// Reads one value text (a token or a whole attribute value). Never fails:
// a text that no rule recognises becomes a String.
PropertyValue parse_property_value(std::string_view text);

// A length in pt, px, mm, cm, in or ex; em gives a Percentage holding the
// multiplier. Absent when the text is not a number followed by one of them.
// `allow_ex` selects whether ex counts as a unit.
std::optional<PropertyValue> parse_unit_value(std::string_view text, bool allow_ex);

}  // namespace korvo
