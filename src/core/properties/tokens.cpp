/*
 * Splits text into tokens at runs of white space. ASCII space, tab, line feed, vertical tab, form
 * feed and carriage return count directly. A non-ASCII character counts only when it decodes
 * validly as Unicode white space.
 */
#include "core/properties/tokens.hpp"

#include "types/unicode.hpp"

namespace korvo {
namespace {

// Length of the white-space character at `pos`, or 0.
std::size_t white_space_at(std::string_view text, std::size_t pos) {
    unsigned char b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) return (b == ' ' || (b >= 0x09 && b <= 0x0d)) ? 1 : 0;
    Utf8Char c = decode_utf8(text, pos);
    return c.valid && is_white_space(c.code_point) ? c.length : 0;
}

std::size_t char_length(std::string_view text, std::size_t pos) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) return 1;
    return decode_utf8(text, pos).length;
}

}  // namespace

std::string_view next_white_space_token(std::string_view text, std::size_t& pos) {
    while (pos < text.size()) {
        std::size_t n = white_space_at(text, pos);
        if (n == 0) break;
        pos += n;
    }
    const std::size_t start = pos;
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        // ASCII bytes are tested inline without decoding. A multibyte character advances pos by
        // its decoded length, so a token never ends partway through a character.
        if (b < 0x80) {
            if (b == ' ' || (b >= 0x09 && b <= 0x0d)) break;
            ++pos;
            continue;
        }
        if (white_space_at(text, pos) != 0) break;
        pos += char_length(text, pos);
    }
    return text.substr(start, pos - start);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    // Leading white space is skipped before each token, so an empty token appears only at the end
    // of the text, and the loop stops there.
    for (std::string_view t = next_white_space_token(text, pos); !t.empty(); t = next_white_space_token(text, pos)) {
        tokens.push_back(t);
    }
    return tokens;
}

}  // namespace korvo
