/*
 * Reads a TrueType font's bytes into an EmbeddedFont ready for a PDF font descriptor: its name,
 * metrics, flags, widths for codes 32 to 126, and a map from characters to glyph indices.
 * make_embedded_font opens a TrueTypeFace over the data, and fill_from_face reads the name
 * records, the OS/2 and post tables and the glyph data through it. Only after the face is gone are
 * the bytes moved into the font. Table fields are read big-endian at fixed offsets, each guarded
 * by a length check, so a short table falls back to defaults. decode_utf16be turns name records
 * into UTF-8 and rejects malformed input.
 */
#include "render/pdf/embedded_font.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "render/pdf/truetype_face.hpp"
#include "types/byte_order.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

constexpr std::uint16_t kPostScriptNameId = 6;
constexpr char32_t kFirstChar = 32;
constexpr char32_t kLastChar = 126;

// Bits of the Flags entry of a PDF font descriptor.
constexpr std::uint32_t kFlagFixedPitch = 1;
constexpr std::uint32_t kFlagNonSymbolic = 32;
constexpr std::uint32_t kFlagItalic = 64;
constexpr std::uint32_t kFlagForceBold = 0x40000;

// OS/2 table offsets.
constexpr std::size_t kOs2WeightClass = 4;
constexpr std::size_t kOs2Selection = 62;
constexpr std::size_t kOs2TypoAscender = 68;
constexpr std::size_t kOs2TypoDescender = 70;
constexpr std::size_t kOs2CapHeight = 88;
constexpr std::uint16_t kSelectionBold = 1u << 5;
constexpr std::uint16_t kSelectionUseTypoMetrics = 1u << 7;
// post table offsets.
constexpr std::size_t kPostItalicAngle = 4;
constexpr std::size_t kPostFixedPitch = 12;

std::uint16_t read_u16(const std::string& t, std::size_t at) { return load_be16(t.data() + at); }
std::int16_t read_s16(const std::string& t, std::size_t at) { return static_cast<std::int16_t>(read_u16(t, at)); }
std::uint32_t read_u32(const std::string& t, std::size_t at) { return load_be32(t.data() + at); }
// True only when the table exists and has size bytes starting at offset at; each table field read
// below is guarded by this check.
bool holds(const std::optional<std::string>& table, std::size_t at, std::size_t size) {
    return table && table->size() >= at + size;
}

// Saturates rather than wrapping, so 40000 becomes 32767.
std::int16_t clamp_to_s16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// The first PostScript-name record that reads as text: Unicode or Windows
// Unicode records as UTF-16, Macintosh Roman records when they are plain
// ASCII (which PostScript names are). Fonts commonly list a Macintosh record
// first, so taking only the very first record would lose most real names.
std::string postscript_name(const TrueTypeFace& face) {
    const std::size_t count = face.name_count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = face.name(i);
        if (!record || record->name_id != kPostScriptNameId) continue;
        std::optional<std::string> text;
        // Platform 0, and platform 3 with encoding 0 or 1, are read as UTF-16BE. A record that
        // fails to decode or decodes to an empty string is skipped.
        if (record->platform == 0 || (record->platform == 3 && record->encoding <= 1)) {
            text = decode_utf16be(record->bytes);
        } else if (record->platform == 1 && record->encoding == 0 &&
                   std::all_of(record->bytes.begin(), record->bytes.end(),
                               [](char b) { return b > 0x20 && b < 0x7F; })) {
            text = std::string(record->bytes);
        }
        if (text && !text->empty()) return std::move(*text);
    }
    return "CustomFont";
}

void fill_from_face(const TrueTypeFace& face, EmbeddedFont& font) {
    const std::optional<std::string> os2 = face.raw_table(sfnt_tag("OS/2"));
    const std::optional<std::string> post = face.raw_table(sfnt_tag("post"));

    font.name = postscript_name(face);
    font.units_per_em = face.units_per_em();
    font.bbox = face.bbox();
    font.first_char = kFirstChar;
    font.last_char = kLastChar;

    // The typographic metrics when the OS/2 table asks for them.
    font.ascent = face.ascender();
    font.descent = face.descender();
    // Checking room for the descender at offset 70 also covers the selection field at offset 62.
    if (holds(os2, kOs2TypoDescender, 2) && (read_u16(*os2, kOs2Selection) & kSelectionUseTypoMetrics) != 0) {
        font.ascent = read_s16(*os2, kOs2TypoAscender);
        font.descent = read_s16(*os2, kOs2TypoDescender);
    }

    // Cap height is read only when the OS/2 version, its first field, is 2 or more. Otherwise it
    // is 70% of the ascent, truncated: an ascent of 1000 gives 700.
    if (holds(os2, kOs2CapHeight, 2) && read_u16(*os2, 0) >= 2) {
        font.cap_height = read_s16(*os2, kOs2CapHeight);
    } else {
        font.cap_height = clamp_to_s16(static_cast<std::int64_t>(std::trunc(static_cast<float>(font.ascent) * 0.7f)));
    }

    // A 16.16 fixed-point angle; the integer division cuts toward zero.
    if (holds(post, kPostItalicAngle, 4)) {
        // Example: -12.5 degrees is stored as -819200, and the division gives -12.
        const auto angle = static_cast<std::int32_t>(read_u32(*post, kPostItalicAngle));
        font.italic_angle = clamp_to_s16(angle / 65536);
    }
    const bool fixed_pitch = holds(post, kPostFixedPitch, 4) && read_u32(*post, kPostFixedPitch) != 0;

    int weight = 400;
    // Without an OS/2 table the weight is 400; a table too short for the field gives 0. The clamp
    // to 400..900 then makes stem_v run from 20 at weight 400 to 120 at weight 900.
    if (os2) weight = holds(os2, kOs2WeightClass, 2) ? read_u16(*os2, kOs2WeightClass) : 0;
    weight = std::clamp(weight, 400, 900);
    font.stem_v = static_cast<std::int16_t>((weight - 300) / 5);

    // Every font is marked non-symbolic.
    font.flags = kFlagNonSymbolic;
    if (fixed_pitch) font.flags |= kFlagFixedPitch;
    if (font.italic_angle != 0) font.flags |= kFlagItalic;
    if (holds(os2, kOs2Selection, 2) && (read_u16(*os2, kOs2Selection) & kSelectionBold) != 0) {
        font.flags |= kFlagForceBold;
    }

    // One width per code from 32 to 126, 95 entries in order. A glyph with no advance gets half an
    // em, for example 1024 in a 2048-unit font.
    font.widths.reserve(kLastChar - kFirstChar + 1);
    for (char32_t c = kFirstChar; c <= kLastChar; ++c) {
        const std::optional<std::uint32_t> advance = face.advance(face.glyph_index(c));
        const std::uint32_t width = advance ? *advance : font.units_per_em / 2u;
        // Advances above 0xFFFF are cut to the 16-bit maximum.
        font.widths.push_back(static_cast<std::uint16_t>(std::min<std::uint32_t>(width, 0xFFFF)));
    }

    // Text drawn with the font is written as UTF-16 code units, so the codes
    // that can reach a glyph are those of the Basic Multilingual Plane
    // outside the surrogates.
    face.for_each_mapping(0xFFFF, [&](char32_t c, std::uint32_t glyph) {
        // Surrogate codes are skipped, and so are glyph indices above 0xFFFF, which do not fit the
        // 16-bit entry.
        if ((c >= 0xD800 && c <= 0xDFFF) || glyph > 0xFFFF) return;
        font.char_to_glyph.emplace_hint(font.char_to_glyph.end(), c, static_cast<std::uint16_t>(glyph));
    });
}

}  // namespace

// An odd byte count, a lone low surrogate, or a high surrogate without a following low one yields
// nullopt rather than partial text.
std::optional<std::string> decode_utf16be(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) { return static_cast<char32_t>(load_be16(bytes.data() + i)); };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate in the last two bytes has no partner.
            if (i + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        append_utf8(out, c);
    }
    return out;
}

std::expected<EmbeddedFont, std::string> make_embedded_font(std::string data) {
    EmbeddedFont font;
    {
        // The face reads `data` in place: it is gone before the bytes move.
        auto face = TrueTypeFace::open(data);
        // If the face cannot be opened, its error message becomes the result, and the unfilled
        // font is discarded.
        if (!face) return std::unexpected(std::move(face.error()));
        fill_from_face(*face, font);
    }
    font.data = std::move(data);
    return font;
}

}  // namespace korvo
