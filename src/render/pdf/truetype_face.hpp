#pragma once
// No conversion reads fonts: embedded_font.* and font_objects.* use this for font files that no conversion passes.
// A TrueType font face read from bytes in memory. The only file that sees
// FreeType; everything else asks this class.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "types/byte_order.hpp"

namespace korvo {

// A table tag as the font file stores it: four characters, big-endian.
constexpr std::uint32_t sfnt_tag(const char (&tag)[5]) { return load_be32(tag); }

class TrueTypeFace {
public:
    // Parses the first face of `data`, which must outlive the face. Accepts
    // only a single TrueType-outlined face (glyf outlines, not CFF, not a
    // collection, not bitmaps only) with a non-zero units per em; otherwise
    // says why not.
    static std::expected<TrueTypeFace, std::string> open(std::string_view data);

    TrueTypeFace(TrueTypeFace&&) noexcept;
    TrueTypeFace& operator=(TrueTypeFace&&) noexcept;
    ~TrueTypeFace();

    struct NameRecord {
        std::uint16_t platform = 0;
        std::uint16_t encoding = 0;
        std::uint16_t name_id = 0;
        std::string_view bytes;  // as stored, e.g. UTF-16 big-endian
    };
    // The naming-table records in table order.
    std::size_t name_count() const;
    std::optional<NameRecord> name(std::size_t index) const;

    std::uint16_t units_per_em() const;
    // x min, y min, x max, y max from the font header, font units.
    std::array<std::int16_t, 4> bbox() const;
    // The parser's ascender and descender (font units).
    std::int16_t ascender() const;
    std::int16_t descender() const;

    // A table's bytes exactly as stored; absent when the face has none.
    std::optional<std::string> raw_table(std::uint32_t tag) const;

    // The glyph of a character through the Unicode character map; 0 when it
    // has none.
    std::uint32_t glyph_index(char32_t c) const;
    // Horizontal advance in font units; absent for a glyph the face lacks.
    std::optional<std::uint32_t> advance(std::uint32_t glyph) const;
    // Every mapped character up to and including `last`, in rising order,
    // with its glyph (never 0).
    void for_each_mapping(char32_t last, const std::function<void(char32_t, std::uint32_t)>& visit) const;

private:
    struct Handle;
    explicit TrueTypeFace(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace korvo
