#pragma once
// Metrics of the standard PDF fonts, in thousandths of the em. They are built
// and carried with the layout context; nothing measures text with them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvo {

struct CharWidth {
    char32_t code = 0;
    std::uint16_t width = 0;
    friend bool operator==(const CharWidth&, const CharWidth&) = default;
};

struct FontMetrics {
    std::string name;
    // Sorted by code point, one entry per character.
    std::vector<CharWidth> widths;
    std::uint16_t default_width = 0;
    std::uint16_t cap_height = 0;
    std::uint16_t x_height = 0;
    std::uint16_t ascender = 0;
    std::int16_t descender = 0;

    // The advance width of `c`, absent for a character the font does not list.
    std::optional<std::uint16_t> width_of(char32_t c) const;
};

// The base records of the five families; the family members are copies.
FontMetrics helvetica_metrics();
FontMetrics times_roman_metrics();
FontMetrics courier_metrics();
FontMetrics symbol_metrics();
FontMetrics zapf_dingbats_metrics();

}  // namespace korvo
