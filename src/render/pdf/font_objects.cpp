// Placeholder until the embedded-font objects are written: refusing keeps the
// writer from producing a file whose cross-reference table names objects that
// are not there. The documents that the builder makes hold no fonts.
#include "render/pdf/font_objects.hpp"

namespace korvo {

Result<void> write_font_objects(PdfOutput&, const EmbeddedFont&, const GlyphSet&, std::uint64_t) {
    return fail_other("Embedded fonts are not supported yet");
}

}  // namespace korvo
