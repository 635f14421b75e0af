#pragma once
// The font shorthand and the font-size keywords.
#include <optional>
#include <string_view>

#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"

namespace korvo {

// "larger", "smaller", "xx-small" ... "xx-large", compared exactly.
std::optional<FontSizeKeyword> parse_font_size_keyword(std::string_view text);

// The size part of a font shorthand: a keyword, a percentage, a length in
// pt, px, mm, cm or in, or an em multiplier; nothing otherwise.
std::optional<PropertyValue> parse_font_size_token(std::string_view token);

// [style] [variant] [weight] size[/line-height] family, "inherit" or "initial".
// Sets font-size, line-height, font-family, font-style, font-variant and
// font-weight, in that order, as far as the text gives them.
void expand_font_shorthand(PropertyList& list, std::string_view text);

}  // namespace korvo
