/*
 * Turns raw bytes and numbers into PDF tokens: escaped literal-string text, upper-case hex, names
 * with #xx escapes, and reals that never print as not-a-number or infinity. Each append_ form adds
 * to a buffer the caller owns, and each returning form wraps it around a fresh string.
 */
#include "render/pdf/syntax.hpp"

#include <array>
#include <cmath>

#include "types/number_format.hpp"

namespace korvo {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

// Accepts printable ASCII from 0x21 to 0x7E, minus the PDF delimiters and '#', which itself starts
// an escape; space and bytes above 0x7E also fail.
bool is_regular_name_char(unsigned char c) {
    if (c < 0x21 || c > 0x7E) return false;
    switch (c) {
        case '(': case ')': case '<': case '>': case '[': case ']':
        case '{': case '}': case '/': case '%': case '#':
            return false;
        default:
            return true;
    }
}

}  // namespace

void append_escaped_pdf_string(std::string& out, std::string_view text) {
    // The bytes that take a backslash: the backslash, the parentheses,
    // carriage return and line feed.
    static constexpr auto kEscaped = [] {
        std::array<bool, 256> table{};
        // The table is built at compile time, so each byte is tested with a single lookup.
        for (unsigned char c : {'\\', '(', ')', '\r', '\n'}) table[c] = true;
        return table;
    }();
    out.reserve(out.size() + text.size());
    // Runs of bytes that stand for themselves are copied whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kEscaped[c]) continue;
        // The plain run is flushed before the escape. For example, "a(b" gives "a", then "\(", and
        // the trailing "b" is added after the loop.
        out.append(text.data() + run, i - run);
        out += '\\';
        out += c == '\r' ? 'r' : c == '\n' ? 'n' : static_cast<char>(c);
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

std::string escape_pdf_string(std::string_view text) {
    std::string out;
    append_escaped_pdf_string(out, text);
    return out;
}

void append_hex_upper(std::string& out, std::string_view bytes) {
    out.reserve(out.size() + 2 * bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out += kHexUpper[b >> 4];
        out += kHexUpper[b & 0x0F];
    }
}

std::string hex_encode_upper(std::string_view bytes) {
    std::string out;
    append_hex_upper(out, bytes);
    return out;
}

void append_pdf_name(std::string& out, std::string_view name) {
    out += '/';
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if (is_regular_name_char(b)) {
            out += c;
        } else {
            // Example: a space becomes #20, so "A B" is written /A#20B.
            out += '#';
            out += kHexUpper[b >> 4];
            out += kHexUpper[b & 0x0F];
        }
    }
}

void append_pdf_fixed(std::string& out, double v, int decimals) {
    append_fixed(out, std::isfinite(v) ? v : 0.0, decimals);
}

void append_pdf_float(std::string& out, double v) {
    append_float_display(out, std::isfinite(v) ? v : 0.0);
}

}  // namespace korvo
