#pragma once
// The PDF document model: plain values between the document builder and the
// file writer. It holds no object numbers, no offsets and no PDF syntax other
// than the finished page content streams and a few names; the writer numbers
// everything itself.
//
// Byte sequences (content streams, image data, keys, identifiers) are held in
// std::string: any byte, U+0000 included, with the length as the only end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "types/color.hpp"
#include "types/length.hpp"

namespace korvo {

// Variant order is part of the type: External 0, Internal 1.
struct LinkTarget {
    struct External {
        std::string uri;
        friend bool operator==(const External&, const External&) = default;
    };
    struct Internal {
        std::string name;
        friend bool operator==(const Internal&, const Internal&) = default;
    };
    std::variant<External, Internal> value;
    friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};

struct PdfLink {
    LinkTarget target;
    // Points in page coordinates (origin bottom left): left, bottom, right, top.
    std::array<double, 4> rect{};
};

struct PdfPage {
    std::string content;  // complete, unfiltered content stream
    std::vector<PdfLink> links;
    Length width = 0;
    Length height = 0;
};

struct ImageXObject {
    std::string color_space;  // name without the slash, e.g. "DeviceRGB"
    std::string filter;       // "DCTDecode" or "FlateDecode"
    std::string data;         // encoded stream data, written unchanged
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bits_per_component = 8;
};

// Written only when the gradient holds at least two colour stops.
struct PdfShading {
    Gradient gradient;
};

struct ExtGState {
    double fill_alpha = 1.0;    // "/ca"
    double stroke_alpha = 1.0;  // "/CA"
};

// A TrueType font embedded as a CID-keyed font.
struct EmbeddedFont {
    std::string name;  // PostScript name
    std::string data;  // the whole font file
    std::vector<std::uint16_t> widths;  // one per code from first_char to last_char
    std::map<char32_t, std::uint16_t> char_to_glyph;
    std::array<std::int16_t, 4> bbox{};  // x min, y min, x max, y max
    std::uint32_t flags = 0;
    std::uint32_t first_char = 0;
    std::uint32_t last_char = 0;
    std::int16_t italic_angle = 0;
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t cap_height = 0;
    std::int16_t stem_v = 0;
    std::uint16_t units_per_em = 0;
};

// The characters used with one embedded font, in order.
using GlyphSet = std::set<char32_t>;

struct PdfOutlineItem {
    std::optional<std::size_t> page;  // 0-based; absent or out of range: no destination
    std::string title;
    std::vector<PdfOutlineItem> children;
    std::optional<std::string> destination;  // carried, not written

    PdfOutlineItem() = default;
    PdfOutlineItem(std::optional<std::size_t> page_, std::string title_,
                   std::vector<PdfOutlineItem> children_ = {},
                   std::optional<std::string> destination_ = std::nullopt)
        : page(page_), title(std::move(title_)), children(std::move(children_)),
          destination(std::move(destination_)) {}
    PdfOutlineItem(const PdfOutlineItem&) = default;
    PdfOutlineItem(PdfOutlineItem&&) noexcept = default;
    PdfOutlineItem& operator=(const PdfOutlineItem&) = default;
    PdfOutlineItem& operator=(PdfOutlineItem&&) noexcept = default;
    // Releases the subtree with its own stack: a tree of any depth is freed
    // without deep recursion.
    ~PdfOutlineItem();
};

// Values of the standard security handler, computed by whoever fills the
// model; the writer derives nothing from a password.
struct PdfEncryption {
    std::string o;
    std::string u;
    std::optional<std::string> oe;     // AES only
    std::optional<std::string> ue;     // AES only
    std::optional<std::string> perms;  // AES only
    std::string key;  // file encryption key; at least 32 bytes for AES
    std::int32_t p = 0;
    std::uint32_t length = 0;  // RC4 only
    std::uint32_t r = 0;       // RC4 only
    std::uint32_t v = 0;       // RC4 only
    bool aes = false;  // true: AES-256 (V 5, R 6); false: RC4
};

enum class PdfConformance : std::uint8_t {
    None = 0,
    PdfA1B = 1,
    PdfUa1 = 2,
    PdfA1BUa1 = 3,
};

// PDF/A-1b parts: metadata identification, output intent.
constexpr bool has_pdfa_parts(PdfConformance c) {
    return c == PdfConformance::PdfA1B || c == PdfConformance::PdfA1BUa1;
}
// PDF/UA-1 parts: mark information, language, structure-tree root.
constexpr bool has_pdfua_parts(PdfConformance c) {
    return c == PdfConformance::PdfUa1 || c == PdfConformance::PdfA1BUa1;
}

inline constexpr const char* kDefaultPdfTitle = "KORVO Generated PDF";

// Defaults are the builder's starting document: version 1.4, the default
// title, everything else empty or absent.
struct PdfDocument {
    std::string version = "1.4";
    std::vector<PdfPage> pages;
    std::vector<ImageXObject> images;      // page resource "/Im{i}"
    std::vector<PdfShading> shadings;      // page resource "/Sh{j}"
    std::vector<ExtGState> ext_gstates;    // page resource "/GS{g}"
    std::vector<EmbeddedFont> fonts;       // page resource "/F{k+2}"
    std::vector<GlyphSet> glyph_sets;      // one per font, same order
    std::optional<std::string> title = std::string(kDefaultPdfTitle);
    std::optional<std::string> author;
    std::optional<std::string> subject;
    std::optional<std::string> creation_date;  // written exactly as held
    std::optional<std::string> language;
    // Absent: no outline tree; present and empty: an outline root only.
    std::optional<std::vector<PdfOutlineItem>> outlines;
    std::optional<PdfEncryption> encryption;
    std::optional<std::string> file_id;
    PdfConformance conformance = PdfConformance::None;
};

// Value-initialised, this is the conversions' configuration: no font files
// and the A4 page size.
struct PdfRenderConfig {
    // Lower-case font-family name to the path of a TrueType file.
    std::map<std::string, std::string> font_files;
    Length page_width = kA4Width;  // carried, not read by the builder
    Length page_height = kA4Height;
};

}  // namespace korvo
