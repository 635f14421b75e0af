/*
 * Reads the two kinds of reference that need no document type: numeric character references,
 * parsed digit by digit into a checked code point, and the five predefined entities, matched by
 * exact name.
 */
#include "core/xml/references.hpp"

#include <cstdint>

namespace korvo::xml {

namespace {

int digit_value(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16) {
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    }
    // -1 also covers hex letters in a decimal reference, so "#1a" gives nothing.
    return -1;
}

}  // namespace

std::optional<char32_t> parse_character_reference(std::string_view name) {
    if (name.empty() || name[0] != '#') return std::nullopt;
    int base = 10;
    std::string_view digits = name.substr(1);
    if (is_hex_reference(name)) {
        base = 16;
        digits = name.substr(2);
    }
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // Saturate above the largest code point so that any count of digits
    // (leading zeros included) is read without overflow.
    std::uint32_t value = 0;
    // Trace "#x41": the hex prefix leaves "41", then 4*16+1 gives 65.
    for (char c : digits) {
        int d = digit_value(c, base);
        if (d < 0) return std::nullopt;
        if (value <= 0x10FFFF) value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
    // Values past U+10FFFF, saturated or not, and surrogate code points U+D800 to U+DFFF are not
    // characters.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<std::string_view> predefined_entity(std::string_view name) {
    // Switching on the length first compares each name with at most two literals.
    switch (name.size()) {
        case 2:
            if (name == "lt") return "<";
            if (name == "gt") return ">";
            break;
        case 3:
            if (name == "amp") return "&";
            break;
        case 4:
            if (name == "quot") return "\"";
            if (name == "apos") return "'";
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace korvo::xml
