/*
 * Writes a PDF text object that draws a string in an embedded font. The string becomes big-endian
 * UTF-16 code units in a hex string. write_embedded_text_object finds the font, writes its
 * selection, spacing and position, then calls append_utf16_hex, which writes each unit through
 * append_code_unit.
 */
#include "render/pdf/embedded_text.hpp"

#include "render/pdf/content_ops.hpp"
#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

// Four upper-case hex digits of the low 16 bits, most significant first: 0x41 gives "0041".
void append_code_unit(std::string& out, std::uint32_t unit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

// The text as UTF-16 code units in hexadecimal. Invalid UTF-8 reads as
// U+FFFD, one per bad byte.
void append_utf16_hex(std::string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char ch = decode_utf8(text, pos);
        pos += ch.length;
        const char32_t c = ch.code_point;
        // Past the Basic Multilingual Plane a surrogate pair is written: for U+1F600, 0x1F600
        // minus 0x10000 is 0xF600, which gives high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200
        // = 0xDE00.
        if (c >= 0x10000) {
            append_code_unit(out, 0xD800 + ((c - 0x10000) >> 10));
            append_code_unit(out, 0xDC00 + (c & 0x3FF));
        } else {
            append_code_unit(out, c);
        }
    }
}

}  // namespace

bool write_embedded_text_object(std::string& content, const std::optional<SharedText>& font_family,
                                const FontIndexByFamily& font_index_by_family, std::string_view text,
                                Length font_size, std::string_view spacing, Length x, Length baseline) {
    // The emptiness test returns before the family is lowercased when no font is embedded.
    if (!font_family || font_index_by_family.empty()) return false;
    const auto found = font_index_by_family.find(to_lower(*font_family));
    if (found == font_index_by_family.end()) return false;

    content += "BT\n/F";
    append_uint(content, found->second + 2);
    content += ' ';
    append_content_shortest(content, millipoints_to_points(font_size));
    content += " Tf\n";
    content += spacing;
    append_content_shortest(content, millipoints_to_points(x));
    content += ' ';
    append_content_shortest(content, millipoints_to_points(baseline));
    content += " Td\n<";
    append_utf16_hex(content, text);
    content += "> Tj\nET\n";
    return true;
}

}  // namespace korvo
