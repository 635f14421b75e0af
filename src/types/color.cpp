/*
 * Turns colour text into an RGBA Color and prints colours, colour stops and gradients as debug
 * text. parse_color accepts a '#' form of six or eight hex digits, or a keyword looked up in the
 * fixed name table after lower-casing. Each append_* function writes into a string the caller
 * owns, and the matching format_* wraps it around a new string. append_gradient_debug nests the
 * point, float, stop and colour printers, so their text appears unchanged inside the gradient
 * text.
 */
#include "types/color.hpp"

#include <array>

#include "types/number_format.hpp"
#include "types/unicode.hpp"

namespace korvo {

namespace {

// Returns -1 for anything that is not a hex digit, and callers treat any negative value as
// failure.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits, or "+" and one hex digit.
std::optional<std::uint8_t> hex_pair(char hi, char lo) {
    // The low digit is checked first, so "+" in the high slot gives just that digit: "+a" yields
    // 10, the same as "0a", while "ff" yields 15*16+15 = 255.
    int l = hex_value(lo);
    if (l < 0) return std::nullopt;
    if (hi == '+') return static_cast<std::uint8_t>(l);
    int h = hex_value(hi);
    if (h < 0) return std::nullopt;
    return static_cast<std::uint8_t>(h * 16 + l);
}

// One table row; several names share a value, such as "gray" and "grey".
struct NamedColor {
    std::string_view name;
    Color color;
};

// Searched in order and the first equal name wins; only "transparent" has alpha 0.
constexpr std::array<NamedColor, 21> kNamedColors{{
    {"red", {0xff, 0x00, 0x00, 0xff}},     {"blue", {0x00, 0x00, 0xff, 0xff}},
    {"cyan", {0x00, 0xff, 0xff, 0xff}},    {"aqua", {0x00, 0xff, 0xff, 0xff}},
    {"gray", {0x80, 0x80, 0x80, 0xff}},    {"grey", {0x80, 0x80, 0x80, 0xff}},
    {"lime", {0x00, 0xff, 0x00, 0xff}},    {"teal", {0x00, 0x80, 0x80, 0xff}},
    {"navy", {0x00, 0x00, 0x80, 0xff}},    {"white", {0xff, 0xff, 0xff, 0xff}},
    {"olive", {0x80, 0x80, 0x00, 0xff}},   {"yellow", {0xff, 0xff, 0x00, 0xff}},
    {"silver", {0xc0, 0xc0, 0xc0, 0xff}},  {"maroon", {0x80, 0x00, 0x00, 0xff}},
    {"purple", {0x80, 0x00, 0x80, 0xff}},  {"orange", {0xff, 0xa5, 0x00, 0xff}},
    {"magenta", {0xff, 0x00, 0xff, 0xff}}, {"fuchsia", {0xff, 0x00, 0xff, 0xff}},
    {"black", {0x00, 0x00, 0x00, 0xff}},   {"green", {0x00, 0x80, 0x00, 0xff}},
    {"transparent", {0x00, 0x00, 0x00, 0x00}},
}};

// Longest name; anything much longer cannot match even after lower-casing
// (which at most triples the length of a character).
constexpr std::size_t kLongestName = 11;

// High nibble first, so 0xa5 becomes "a5".
void append_hex_byte(std::string& out, std::uint8_t v) {
    constexpr char digits[] = "0123456789abcdef";
    out.push_back(digits[v >> 4]);
    out.push_back(digits[v & 15]);
}

// Stops are separated by ", " inside brackets; an empty vector prints "[]".
void append_stops(std::string& out, const std::vector<ColorStop>& stops) {
    out.push_back('[');
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (i > 0) out += ", ";
        append_color_stop_debug(out, stops[i]);
    }
    out.push_back(']');
}

}  // namespace

std::optional<Color> parse_color(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        // Seven bytes is '#' plus three pairs and nine adds an alpha pair; with seven, ch[3] keeps
        // its default of 255, so the colour is opaque.
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        std::uint8_t ch[4] = {0, 0, 0, 255};
        // Pair i is read from text[1+2i] and text[2+2i]; with size 7 the loop runs for i = 0, 1, 2
        // and stops at 7 < 7, and with size 9 it also reads i = 3.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            auto v = hex_pair(text[1 + 2 * i], text[2 + 2 * i]);
            if (!v) return std::nullopt;
            ch[i] = *v;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    // Lower-casing never shrinks a name's characters below one byte each, so
    // a text with more than 4x the bytes of the longest name cannot match.
    if (text.size() > kLongestName * 4) return std::nullopt;
    // Any byte at or above 0x80 sends the text to the full Unicode lower-casing below instead of
    // the ASCII fold.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        // Most texts here are keywords and lengths: no need to lower-case
        // beyond ASCII.
        if (text.size() > kLongestName) return std::nullopt;
        // Fits because the ASCII path has already rejected texts longer than kLongestName.
        char buffer[kLongestName];
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // Only 'A' to 'Z' move, by 32, so "Red" becomes "red".
            buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        }
        const std::string_view folded(buffer, text.size());
        for (const NamedColor& n : kNamedColors) {
            if (folded == n.name) return n.color;
        }
        return std::nullopt;
    }
    // Non-ASCII text is lower-cased as a whole and then compared against every name.
    std::string lower = to_lower(text);
    for (const NamedColor& n : kNamedColors) {
        if (lower == n.name) return n.color;
    }
    return std::nullopt;
}

// Alpha is written only when it is not 255: {255,0,0,255} prints "Color(#ff0000)", and transparent
// prints "Color(#00000000)".
void append_color_debug(std::string& out, Color c) {
    out += "Color(#";
    append_hex_byte(out, c.r);
    append_hex_byte(out, c.g);
    append_hex_byte(out, c.b);
    if (c.a != 255) append_hex_byte(out, c.a);
    out.push_back(')');
}

std::string format_color_debug(Color c) {
    std::string s;
    append_color_debug(s, c);
    return s;
}

void append_color_stop_debug(std::string& out, const ColorStop& s) {
    out += "ColorStop { offset: ";
    append_float_debug(out, s.offset);
    out += ", color: ";
    append_color_debug(out, s.color);
    out += " }";
}

void append_gradient_debug(std::string& out, const Gradient& g) {
    // Any value that is not Linear is read as Radial with std::get.
    if (const auto* lin = std::get_if<Gradient::Linear>(&g.value)) {
        out += "Linear { start_point: ";
        append_point(out, lin->start_point);
        out += ", end_point: ";
        append_point(out, lin->end_point);
        out += ", color_stops: ";
        append_stops(out, lin->color_stops);
        out += " }";
    } else {
        const auto& rad = std::get<Gradient::Radial>(g.value);
        out += "Radial { center: ";
        append_point(out, rad.center);
        out += ", radius: ";
        append_float_debug(out, rad.radius);
        out += ", color_stops: ";
        append_stops(out, rad.color_stops);
        out += " }";
    }
}

std::string format_gradient_debug(const Gradient& g) {
    std::string s;
    append_gradient_debug(s, g);
    return s;
}

}  // namespace korvo
