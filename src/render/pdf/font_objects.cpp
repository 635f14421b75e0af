#include "render/pdf/font_objects.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "render/pdf/output.hpp"
#include "render/pdf/truetype_face.hpp"
#include "types/byte_order.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

// Half an em, in thousandths of an em.
constexpr std::uint64_t kDefaultWidth = 500;
// A CMap section holds at most this many mappings.
constexpr std::uint32_t kMaxBfcharEntries = 100;
constexpr char32_t kLastCode = 0xFFFF;

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Font units to thousandths of an em, rounded half away from zero. A
// record without units per em is written unscaled rather than divided by 0.
std::int64_t to_glyph_space(std::int64_t value, std::uint16_t units_per_em) {
    if (units_per_em == 0) return value;
    const std::int64_t n = value * 1000;
    std::int64_t q = n / units_per_em;
    const std::int64_t r = n % units_per_em;
    if (2 * std::llabs(r) >= units_per_em) q += n < 0 ? -1 : 1;
    return q;
}

void append_hex4(std::string& out, std::uint32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
}

// What the font can draw: the glyph of every code (UTF-16 code units, so
// characters of the Basic Multilingual Plane), from the record's character
// map and, for the characters recorded as used, from the font file itself.
struct CodeTable {
    std::vector<std::uint16_t> glyph_of_code;  // up to the highest mapped code
    std::optional<TrueTypeFace> face;          // open when it was needed

    void set(char32_t code, std::uint32_t glyph) {
        if (code > kLastCode || is_surrogate(code) || glyph == 0 || glyph > 0xFFFF) return;
        if (glyph_of_code.size() <= code) glyph_of_code.resize(code + 1, 0);
        glyph_of_code[code] = static_cast<std::uint16_t>(glyph);
    }
    bool in_widths(const EmbeddedFont& font, std::uint32_t code) const {
        return code >= font.first_char && code <= font.last_char;
    }
    // Mapped codes outside first_char to last_char, whose widths and
    // Unicode values the fixed part of the objects does not give.
    std::vector<std::uint32_t> further_codes(const EmbeddedFont& font) const {
        std::vector<std::uint32_t> codes;
        for (std::uint32_t c = 0; c < glyph_of_code.size(); ++c) {
            if (glyph_of_code[c] != 0 && !in_widths(font, c)) codes.push_back(c);
        }
        return codes;
    }
};

Result<CodeTable> build_code_table(const EmbeddedFont& font, const GlyphSet& used) {
    CodeTable table;
    for (const auto& [code, glyph] : font.char_to_glyph) table.set(code, glyph);
    bool further = false;
    for (const auto& [code, glyph] : font.char_to_glyph) further = further || !table.in_widths(font, code);
    if (!used.empty() || further) {
        auto face = TrueTypeFace::open(font.data);
        if (face) {
            table.face.emplace(std::move(*face));
        } else if (!used.empty()) {
            return fail_other("Failed to parse TTF for subsetting: " + face.error());
        }
    }
    if (table.face) {
        for (char32_t c : used) table.set(c, table.face->glyph_index(c));
    }
    return table;
}

// Two bytes big-endian per code; unmapped codes, and a font without any
// mapped code (code 0 only), go to glyph 0.
std::string cid_to_gid_map(const CodeTable& table) {
    std::string bytes;
    if (table.glyph_of_code.empty()) return std::string(2, '\0');
    bytes.reserve(2 * table.glyph_of_code.size());
    for (std::uint16_t g : table.glyph_of_code) append_big_endian(bytes, 2, g);
    return bytes;
}

// Code c stands for the character c: first the codes from first_char to
// last_char, then the further mapped codes, in sections of at most 100.
std::string to_unicode_cmap(const EmbeddedFont& font, const std::vector<std::uint32_t>& further) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <<\n/Registry (Adobe)\n"
        "/Ordering (Identity)\n/Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::uint32_t> codes;
    const std::uint32_t last = std::min<std::uint32_t>(font.last_char, kLastCode);
    for (std::uint32_t c = font.first_char; c <= last; ++c) {
        if (!is_surrogate(c)) codes.push_back(c);
    }
    const std::size_t fixed = codes.size();
    codes.insert(codes.end(), further.begin(), further.end());
    auto section = [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += kMaxBfcharEntries) {
            const std::size_t n = std::min<std::size_t>(kMaxBfcharEntries, to - at);
            append_uint(cmap, n);
            cmap += " beginbfchar\n";
            for (std::size_t i = at; i < at + n; ++i) {
                cmap += '<';
                append_hex4(cmap, codes[i]);
                cmap += "> <";
                append_hex4(cmap, codes[i]);
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
    };
    section(0, fixed);
    section(fixed, codes.size());
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

PdfOutput& put_scaled(PdfOutput& out, std::int64_t value, const EmbeddedFont& font) {
    return out.put_int(to_glyph_space(value, font.units_per_em));
}

// Consecutive codes and their advances in font units.
struct WidthRun {
    std::uint32_t first = 0;
    std::vector<std::uint16_t> widths;
};

// The advances of the further codes, read from the font file; none when
// the file does not parse.
std::vector<WidthRun> widths_of(const CodeTable& table, const std::vector<std::uint32_t>& codes) {
    std::vector<WidthRun> runs;
    if (!table.face) return runs;
    for (std::uint32_t code : codes) {
        const auto advance = table.face->advance(table.glyph_of_code[code]);
        if (!advance) continue;
        const auto width = static_cast<std::uint16_t>(std::min<std::uint32_t>(*advance, 0xFFFF));
        if (runs.empty() || runs.back().first + runs.back().widths.size() != code) runs.push_back({code, {}});
        runs.back().widths.push_back(width);
    }
    return runs;
}

// "{first} [{w} {w} ...]" in thousandths of an em.
void put_width_run(PdfOutput& out, const EmbeddedFont& font, std::uint32_t first,
                   const std::vector<std::uint16_t>& widths) {
    out.put_uint(first).put(" [");
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) out.put(" ");
        put_scaled(out, widths[i], font);
    }
    out.put("]");
}

void put_cid_system_info(PdfOutput& out) {
    out.put("/CIDSystemInfo <<\n/Registry ").put_text_string("Adobe");
    out.put("\n/Ordering ").put_text_string("Identity").put("\n/Supplement 0\n>>\n");
}

}  // namespace

Result<void> write_font_objects(PdfOutput& out, const EmbeddedFont& font, const GlyphSet& glyphs,
                                std::uint64_t first) {
    auto table = build_code_table(font, glyphs);
    if (!table) return fail(table.error());
    const std::vector<std::uint32_t> further = table->further_codes(font);

    // Font descriptor.
    out.begin_object(first);
    out.put("<<\n/Type /FontDescriptor\n/FontName ").put_name(font.name);
    out.put("\n/Flags ").put_uint(font.flags).put("\n/FontBBox [");
    for (std::size_t i = 0; i < font.bbox.size(); ++i) {
        if (i > 0) out.put(" ");
        put_scaled(out, font.bbox[i], font);
    }
    out.put("]\n/ItalicAngle ").put_int(font.italic_angle);
    out.put("\n/Ascent ");
    put_scaled(out, font.ascent, font).put("\n/Descent ");
    put_scaled(out, font.descent, font).put("\n/CapHeight ");
    put_scaled(out, font.cap_height, font).put("\n/StemV ").put_int(font.stem_v);
    out.put("\n/FontFile2 ").put_ref(first + 1).put("\n>>\n");
    out.end_object();

    // The font file, whole. /Length1 is the length of the file itself, also
    // when the stream is encrypted.
    out.begin_object(first + 1);
    const std::string_view file = out.stream_bytes(font.data);
    out.put("<<\n/Length ").put_uint(file.size()).put("\n/Length1 ").put_uint(font.data.size());
    out.put("\n>>\nstream\n").put(file).put("\nendstream\n");
    out.end_object();

    // The CID font. Its widths are those of first_char to last_char, then
    // those of the further codes that the font maps.
    out.begin_object(first + 2);
    out.put("<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont ").put_name(font.name).put("\n");
    put_cid_system_info(out);
    out.put("/FontDescriptor ").put_ref(first).put("\n/DW ").put_uint(kDefaultWidth).put("\n");
    const std::vector<WidthRun> further_widths = widths_of(*table, further);
    if (!font.widths.empty() || !further_widths.empty()) {
        out.put("/W [");
        bool first_run = true;
        auto run = [&](std::uint32_t code, const std::vector<std::uint16_t>& widths) {
            if (!first_run) out.put(" ");
            first_run = false;
            put_width_run(out, font, code, widths);
        };
        if (!font.widths.empty()) run(font.first_char, font.widths);
        for (const WidthRun& r : further_widths) run(r.first, r.widths);
        out.put("]\n         ");
    }
    out.put("/CIDToGIDMap ").put_ref(first + 5).put("\n>>\n");
    out.end_object();

    // The composite font that the pages name.
    out.begin_object(first + 3);
    out.put("<<\n/Type /Font\n/Subtype /Type0\n/BaseFont ").put_name(font.name);
    out.put("\n/Encoding /Identity-H\n/DescendantFonts [").put_ref(first + 2).put("]\n");
    out.put("/ToUnicode ").put_ref(first + 4).put("\n         >>\n");
    out.end_object();

    out.begin_object(first + 4);
    out.put("<<\n");
    out.put_stream(to_unicode_cmap(font, further));
    out.end_object();

    out.begin_object(first + 5);
    out.put("<<\n");
    out.put_stream(cid_to_gid_map(*table));
    out.end_object();
    return {};
}

}  // namespace korvo
