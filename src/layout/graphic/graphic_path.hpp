#pragma once
// Used by external-graphic layout and its tests only; no conversion lays a graphic out (see external_graphic.hpp).
//
// The file path of an external graphic's src.
#include <string_view>

namespace korvo {

// Trimmed of white space; url(...) unwrapped and trimmed again; then every
// apostrophe and quotation mark at either end removed. "url('a.png')",
// "\"a.png\"" and "a.png" all give a.png.
std::string_view external_graphic_path(std::string_view src);

}  // namespace korvo
