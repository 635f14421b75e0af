#pragma once
// Character classes of XML names and white space, by byte.
#include <array>
#include <cstddef>
#include <string_view>

namespace korvo::xml {

namespace detail {
constexpr std::array<unsigned char, 256> make_classes() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        unsigned char v = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= 1;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Bytes of non-ASCII characters count as name characters.
        if (letter || c == '_' || c == ':' || c >= 0x80) v |= 2 | 4;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= 4;
        t[static_cast<std::size_t>(c)] = v;
    }
    return t;
}
inline constexpr std::array<unsigned char, 256> kClasses = make_classes();
}  // namespace detail

inline bool is_xml_space(char c) { return detail::kClasses[static_cast<unsigned char>(c)] & 1; }
inline bool is_name_start(char c) { return detail::kClasses[static_cast<unsigned char>(c)] & 2; }
inline bool is_name_char(char c) { return detail::kClasses[static_cast<unsigned char>(c)] & 4; }

// End of the name that starts at `pos` (pos itself when no name starts there).
inline std::size_t scan_name(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || !is_name_start(text[pos])) return pos;
    ++pos;
    while (pos < text.size() && is_name_char(text[pos])) ++pos;
    return pos;
}

}  // namespace korvo::xml
