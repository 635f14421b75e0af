// Embedded TrueType fonts from arbitrary bytes: the record the font pass
// makes, then the six PDF objects the writer makes of it, once whole and once
// for a few used characters (which parses the font again). A font that loaded
// must parse again.
#include <string>

#include "fuzz_check.hpp"
#include "render/pdf/embedded_font.hpp"
#include "render/pdf/font_objects.hpp"
#include "render/pdf/output.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvo;
    auto font = make_embedded_font(std::string(korvo::fuzz::as_text(data, size)));
    if (!font) return 0;
    FUZZ_CHECK(font->units_per_em > 0);
    for (const GlyphSet& used : {GlyphSet{}, GlyphSet{U'A', U'z', U' ', U'\u00e9', U'\u20ac', U'\U0001F600'}}) {
        PdfOutput out;
        auto written = write_font_objects(out, *font, used, 1);
        FUZZ_CHECK(written.has_value());
        FUZZ_CHECK(!out.error().has_value());
        FUZZ_CHECK(out.xref_offsets().size() == 7);
    }
    return 0;
}
