/*
 * Wraps one FreeType face, opened over bytes the caller holds, behind a small read-only interface.
 * open checks the file's version bytes, starts a private FreeType library and parses the face. It
 * then rejects anything that is not TrueType glyf outlines with a non-zero units per em. On
 * success the Handle that owns both library and face moves into the returned object, and every
 * accessor reads the face through handle_. A moved-from TrueTypeFace has no handle, so it must not
 * be queried.
 */
#include "render/pdf/truetype_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <utility>

#include "types/number_format.hpp"

namespace korvo {

// Each face has its own library instance: nothing is shared between
// conversions or threads.
struct TrueTypeFace::Handle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // The face is released before the library that made it. Either pointer stays null when its
    // creation failed, and the early returns in open rely on that.
    ~Handle() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

namespace {

// For example, what = "cannot parse the font" with code 3 gives "cannot parse the font (FreeType
// error 3)".
std::string freetype_error(std::string_view what, FT_Error code) {
    std::string text(what);
    text += " (FreeType error ";
    append_int(text, code);
    text += ')';
    return text;
}

bool has_table(FT_Face face, std::uint32_t tag) {
    FT_ULong length = 0;
    // A null buffer asks only for the table's length. A missing table fails the call, and an empty
    // one also counts as absent.
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

}  // namespace

TrueTypeFace::TrueTypeFace(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
TrueTypeFace::TrueTypeFace(TrueTypeFace&&) noexcept = default;
TrueTypeFace& TrueTypeFace::operator=(TrueTypeFace&&) noexcept = default;
TrueTypeFace::~TrueTypeFace() = default;

std::expected<TrueTypeFace, std::string> TrueTypeFace::open(std::string_view data) {
    // The sfnt version tells a plain TrueType file from a collection
    // ("ttcf"), CFF outlines ("OTTO") and Type 1 in an sfnt wrapper ("typ1").
    if (data.size() < 12) return std::unexpected("too short for a font file");
    const std::string_view version = data.substr(0, 4);
    // The first value is the sfnt version 0x00010000; the second is the "true" tag that some
    // TrueType files use instead.
    if (version != std::string_view("\0\1\0\0", 4) && version != "true") {
        return std::unexpected("not a TrueType font file");
    }

    auto handle = std::make_unique<Handle>();
    if (FT_Error e = FT_Init_FreeType(&handle->library); e != 0) {
        // Cleared so that ~Handle, which runs on this return, does not release a library that was
        // never made.
        handle->library = nullptr;
        return std::unexpected(freetype_error("cannot start the font parser", e));
    }
    // FreeType reads the caller's bytes in place, which is why data must outlive the face; face
    // index 0 selects the first face.
    if (FT_Error e = FT_New_Memory_Face(handle->library, reinterpret_cast<const FT_Byte*>(data.data()),
                                        static_cast<FT_Long>(data.size()), 0, &handle->face);
        e != 0) {
        handle->face = nullptr;
        return std::unexpected(freetype_error("cannot parse the font", e));
    }
    FT_Face face = handle->face;
    const char* format = FT_Get_Font_Format(face);
    // After the header check, FreeType's own view of the parsed face must agree: an sfnt,
    // scalable, and reported as TrueType.
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face) || format == nullptr || std::strcmp(format, "TrueType") != 0) {
        return std::unexpected("not a TrueType-outlined font");
    }
    if (!has_table(face, sfnt_tag("glyf")) || !has_table(face, sfnt_tag("loca"))) {
        return std::unexpected("the font has no TrueType outlines");
    }
    if (face->units_per_EM == 0) return std::unexpected("the font's units per em is 0");
    return TrueTypeFace(std::move(handle));
}

std::size_t TrueTypeFace::name_count() const { return FT_Get_Sfnt_Name_Count(handle_->face); }

std::optional<TrueTypeFace::NameRecord> TrueTypeFace::name(std::size_t index) const {
    FT_SfntName record;
    if (FT_Get_Sfnt_Name(handle_->face, static_cast<FT_UInt>(index), &record) != 0) return std::nullopt;
    NameRecord r;
    r.platform = record.platform_id;
    r.encoding = record.encoding_id;
    r.name_id = record.name_id;
    // The bytes are viewed, not copied, so the view lasts only as long as the face holds that
    // memory.
    if (record.string != nullptr) {
        r.bytes = std::string_view(reinterpret_cast<const char*>(record.string), record.string_len);
    }
    return r;
}

std::uint16_t TrueTypeFace::units_per_em() const { return handle_->face->units_per_EM; }

std::array<std::int16_t, 4> TrueTypeFace::bbox() const {
    // The header's values are 16-bit; FreeType widens them.
    const FT_BBox& b = handle_->face->bbox;
    return {static_cast<std::int16_t>(b.xMin), static_cast<std::int16_t>(b.yMin),
            static_cast<std::int16_t>(b.xMax), static_cast<std::int16_t>(b.yMax)};
}

std::int16_t TrueTypeFace::ascender() const { return handle_->face->ascender; }
std::int16_t TrueTypeFace::descender() const { return handle_->face->descender; }

std::optional<std::string> TrueTypeFace::raw_table(std::uint32_t tag) const {
    FT_ULong length = 0;
    // Two calls are made: the first, with no buffer, learns the length, and the second fills a
    // string of that size. A table of zero length yields an empty string, not absent.
    if (FT_Load_Sfnt_Table(handle_->face, tag, 0, nullptr, &length) != 0) return std::nullopt;
    std::string bytes(length, '\0');
    if (length > 0 &&
        FT_Load_Sfnt_Table(handle_->face, tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0) {
        return std::nullopt;
    }
    return bytes;
}

std::uint32_t TrueTypeFace::glyph_index(char32_t c) const {
    // With no selected character map, every character maps to glyph 0.
    if (handle_->face->charmap == nullptr) return 0;
    return FT_Get_Char_Index(handle_->face, c);
}

std::optional<std::uint32_t> TrueTypeFace::advance(std::uint32_t glyph) const {
    // Glyph numbers run from 0 to num_glyphs - 1; anything higher has no metrics.
    if (glyph >= static_cast<std::uint32_t>(handle_->face->num_glyphs)) return std::nullopt;
    FT_Fixed value = 0;
    // Unscaled: the advance in font units, straight from the metrics table.
    if (FT_Get_Advance(handle_->face, glyph, FT_LOAD_NO_SCALE, &value) != 0 || value < 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void TrueTypeFace::for_each_mapping(char32_t last,
                                    const std::function<void(char32_t, std::uint32_t)>& visit) const {
    FT_Face face = handle_->face;
    if (face->charmap == nullptr) return;
    FT_UInt glyph = 0;
    FT_ULong c = FT_Get_First_Char(face, &glyph);
    // Glyph 0 from FreeType means there is no further mapping. For example, with last = 0x7F the
    // walk also stops at the first code above 0x7F.
    while (glyph != 0 && c <= last) {
        visit(static_cast<char32_t>(c), glyph);
        const FT_ULong previous = c;
        c = FT_Get_Next_Char(face, c, &glyph);
        if (c <= previous) break;  // rising order is what ends the walk
    }
}

}  // namespace korvo
