#include "types/text.hpp"

#include "types/unicode.hpp"

namespace korvo {

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    return trim_white_space_end(trim_white_space_start(text));
}

std::string_view trim_white_space_start(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto b = static_cast<unsigned char>(text[begin]);
        if (b < 0x80) {
            if (b != ' ' && (b < 0x09 || b > 0x0d)) break;
            ++begin;
            continue;
        }
        Utf8Char ch = decode_utf8(text, begin);
        if (!ch.valid || !is_white_space(ch.code_point)) break;
        begin += ch.length;
    }
    return text.substr(begin);
}

std::string_view trim_white_space_end(std::string_view text) {
    const std::size_t begin = 0;
    // Walk back from the end one character at a time. Every byte that is not a
    // continuation byte starts a character of the forward decoding, so the
    // last character starts at the last such byte, if its sequence reaches the
    // end; otherwise the last byte is an invalid byte of its own.
    std::size_t end = text.size();
    while (end > begin) {
        const auto b = static_cast<unsigned char>(text[end - 1]);
        if (b < 0x80) {
            if (b != ' ' && (b < 0x09 || b > 0x0d)) break;
            --end;
            continue;
        }
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 &&
               is_continuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        Utf8Char ch = decode_utf8(text, start);
        if (!ch.valid || start + ch.length != end || !is_white_space(ch.code_point)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace korvo
