/*
 * Builds the phrases that error messages use for what the parser found at a position, and the
 * quoted, length-capped form of a name.
 */
#include "core/xml/describe.hpp"

#include "types/unicode.hpp"

namespace korvo::xml {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Writes exactly `digits` uppercase hex digits, most significant first: v 0x7 with 4 digits gives
// "0007".
void append_hex(std::string& out, std::uint32_t v, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
}

}  // namespace

std::string describe_found(std::string_view text, std::size_t pos, std::string_view at_end) {
    if (pos >= text.size()) return std::string(at_end);
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    switch (c) {
        case ' ': return "a space";
        case '\t': return "a tab";
        case '\n': return "a line feed";
        case '\r': return "a carriage return";
        // A single quote is shown in double quotes, since other characters are shown between
        // single quotes.
        case '\'': return "\"'\"";
        default: break;
    }
    Utf8Char ch = decode_utf8(text, pos);
    // Bytes that start no valid UTF-8 sequence are described by their first byte only.
    if (!ch.valid) {
        std::string out = "the byte 0x";
        append_hex(out, c, 2);
        return out;
    }
    if (!is_printable(ch.code_point)) {
        std::string out = "U+";
        // Code points above 0xFFFF get six digits, all others four.
        append_hex(out, ch.code_point, ch.code_point > 0xFFFF ? 6 : 4);
        return out;
    }
    std::string out = "'";
    out.append(text.substr(pos, ch.length));
    out += '\'';
    return out;
}

std::string quote_name(std::string_view name) {
    constexpr std::size_t kMax = 64;
    std::string out = "'";
    if (name.size() <= kMax) {
        out.append(name);
    } else {
        std::size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        out.append(name.substr(0, cut));
        out += "...";
    }
    out += '\'';
    return out;
}

}  // namespace korvo::xml
