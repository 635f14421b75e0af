#include "render/xml_escape.hpp"

#include "types/unicode.hpp"

namespace korvo {

namespace {

bool is_xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

void append_escaped_xml(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char ch = decode_utf8(text, pos);
        if (!ch.valid || !is_xml_char(ch.code_point)) {
            out += "\xEF\xBF\xBD";
        } else {
            switch (ch.code_point) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&apos;"; break;
                default: out.append(text.substr(pos, ch.length)); break;
            }
        }
        pos += ch.length;
    }
}

std::string escape_xml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped_xml(out, text);
    return out;
}

}  // namespace korvo
