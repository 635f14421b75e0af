#pragma once
// Used by external-graphic layout and its tests only; no conversion lays a graphic out (see external_graphic.hpp).
//
// The lengths of an external graphic's content-width and content-height
// attributes: a decimal number followed by pt, mm, cm, in or px.
#include <optional>
#include <string_view>

#include "types/length.hpp"

namespace korvo {

// "12pt" 12000, "10mm" 28346, "96px" 72000. The unit is the last two bytes,
// in lower case; the rest must be a whole decimal number (no white space).
// Rounded half away from zero; infinities saturate, not-a-number gives 0.
std::optional<Length> parse_length_mpt(std::string_view text);

}  // namespace korvo
