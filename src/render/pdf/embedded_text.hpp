#pragma once
// No conversion embeds fonts: page content uses this for text in an embedded font (tests and a benchmark).
// Drawing a text area with an embedded TrueType font.
#include <optional>
#include <string>
#include <string_view>

#include "layout/traits/shared_text.hpp"
#include "render/pdf/resource_tables.hpp"
#include "types/length.hpp"

namespace korvo {

// When `font_family` (converted to lower case) names an entry of
// `font_index_by_family` with index i, appends to `content` the text object
// "BT\n/F{i+2} {size} Tf\n{spacing}{x} {baseline} Td\n<{UTF-16 code units}> Tj\nET\n"
// and returns true. Otherwise appends nothing and returns false, and the
// caller draws the text in the standard font. `spacing` is the finished
// "Tc"/"Tw" text; size, x and baseline are millipoints.
bool write_embedded_text_object(std::string& content, const std::optional<SharedText>& font_family,
                                const FontIndexByFamily& font_index_by_family, std::string_view text,
                                Length font_size, std::string_view spacing, Length x, Length baseline);

}  // namespace korvo
