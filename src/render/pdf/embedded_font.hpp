#pragma once
// No conversion embeds fonts: only the font pass given font files, tests, a fuzz target and a benchmark use this.
// An EmbeddedFont record made from the bytes of a TrueType file.
#include <expected>
#include <string>

#include "render/pdf/model.hpp"

namespace korvo {

// Name, metrics, descriptor flags and the advances of the characters 32 to
// 126 (font units), plus `char_to_glyph` holding every character of the
// Basic Multilingual Plane that the font maps (the codes that text drawn
// with the font can use). `data` becomes the record's `data`. Fails, with
// the reason, for bytes that are not a single TrueType-outlined face.
std::expected<EmbeddedFont, std::string> make_embedded_font(std::string data);

// UTF-16 big-endian to UTF-8; absent for an odd length or an unpaired
// surrogate.
std::optional<std::string> decode_utf16be(std::string_view bytes);

}  // namespace korvo
