#pragma once
// No conversion embeds fonts: write_pdf writes these for a document's `fonts` (tests, a fuzz target, a benchmark).
// The six objects of one embedded TrueType font.
#include <cstdint>

#include "render/pdf/model.hpp"
#include "types/error.hpp"

namespace korvo {

class PdfOutput;

// Writes the objects `first` to `first` + 5 of `font` through `out`, in this
// order: font descriptor, font file stream, CID font, Type 0 font (the page
// resource), ToUnicode CMap stream, CID-to-glyph map stream. Each object
// starts with out.begin_object(number); strings go through
// out.put_text_string, streams through out.put_stream or out.stream_bytes,
// and names through out.put_name, so that encryption and name escaping hold
// for them too. A glyph set that is not empty asks for subsetting; a font
// whose data then fail to parse gives "Failed to parse TTF for subsetting: {}".
Result<void> write_font_objects(PdfOutput& out, const EmbeddedFont& font, const GlyphSet& glyphs,
                                std::uint64_t first);

}  // namespace korvo
