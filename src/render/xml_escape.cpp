/*
 * Escapes text for XML content and attribute values. escape_into copies runs of plain ASCII whole,
 * using a table built at compile time, and decodes every other character as UTF-8. The five markup
 * characters become entity references, and other valid XML characters keep their original bytes.
 * Invalid sequences and characters outside XML's character range become a fixed replacement
 * sequence. The std::string overload and the Appender overload share this routine through a small
 * adapter.
 */
#include "render/xml_escape.hpp"

#include <array>

#include "types/unicode.hpp"

namespace korvo {

namespace {

// The XML 1.0 character range: tab, line feed, carriage return, and the ranges that leave out
// surrogates and U+FFFE and U+FFFF.
bool is_xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// ASCII that stands for itself: printable but for the five escaped
// characters, and tab, line feed and carriage return.
constexpr bool is_plain_ascii(unsigned char c) {
    if (c >= 0x80) return false;
    // Other control characters are not plain, so they are decoded and replaced.
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    return c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

constexpr auto kPlainAscii = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = is_plain_ascii(static_cast<unsigned char>(c));
    return table;
}();

}  // namespace

namespace {

template <class Out>
void escape_into(Out& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A run of plain ASCII is copied whole.
        std::size_t end = pos;
        while (end < text.size() && kPlainAscii[static_cast<unsigned char>(text[end])]) ++end;
        // The run may be empty when the current byte is not plain.
        out.append(text.substr(pos, end - pos));
        pos = end;
        if (pos == text.size()) break;
        const Utf8Char ch = decode_utf8(text, pos);
        if (!ch.valid || !is_xml_char(ch.code_point)) {
            out.append("\xEF\xBF\xBD");
        } else {
            switch (ch.code_point) {
                case '&': out.append("&amp;"); break;
                case '<': out.append("&lt;"); break;
                case '>': out.append("&gt;"); break;
                case '"': out.append("&quot;"); break;
                case '\'': out.append("&apos;"); break;
                default: out.append(text.substr(pos, ch.length)); break;
            }
        }
        // pos moves on by the decoded length whether the character was kept, escaped or replaced.
        pos += ch.length;
    }
}

struct ToAppender {
    Appender& out;
    void append(std::string_view s) { out.put(s); }
};

}  // namespace

void append_escaped_xml(std::string& out, std::string_view text) { escape_into(out, text); }

void append_escaped_xml(Appender& out, std::string_view text) {
    ToAppender to{out};
    escape_into(to, text);
}

std::string escape_xml(std::string_view text) {
    std::string out;
    // The input's size is reserved as a first estimate; the string grows further if escapes need
    // more.
    out.reserve(text.size());
    append_escaped_xml(out, text);
    return out;
}

}  // namespace korvo
