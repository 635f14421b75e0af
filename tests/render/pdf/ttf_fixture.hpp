#pragma once
// Small TrueType files built byte by byte, so that each test states the
// exact table values it depends on.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvo::ttftest {

struct NameRecord {
    std::uint16_t platform = 3;
    std::uint16_t encoding = 1;
    std::uint16_t name_id = 6;
    std::string bytes;  // stored as given
};

// Text as UTF-16 big-endian (ASCII input).
std::string utf16be(const std::string& ascii);

struct TtfSpec {
    std::string sfnt_version = std::string("\0\1\0\0", 4);
    std::uint16_t units_per_em = 1000;
    std::array<std::int16_t, 4> bbox{-50, -200, 950, 800};
    std::int16_t hhea_ascender = 800;
    std::int16_t hhea_descender = -200;
    // One entry per glyph. Glyph 0 is an empty outline; every other glyph
    // is a filled square from (100, 0) to (900, 700).
    std::vector<std::uint16_t> advances{500, 600, 700};
    // Fewer advances than glyphs: the last advance covers the rest.
    std::optional<std::uint16_t> number_of_h_metrics;
    std::map<char32_t, std::uint16_t> cmap{{U'A', 1}, {U'B', 2}};
    std::vector<NameRecord> names{NameRecord{3, 1, 6, utf16be("Synth-Regular")}};
    std::optional<std::string> os2;   // raw table; absent: no OS/2 table
    std::optional<std::string> post;  // raw table; absent: no post table
    bool with_glyf = true;             // false: no glyf and loca tables
};

std::string build_ttf(const TtfSpec& spec);

struct Os2Fields {
    std::uint16_t version = 3;
    std::uint16_t weight_class = 400;
    std::uint16_t selection = 0x40;
    std::int16_t typo_ascender = 750;
    std::int16_t typo_descender = -250;
    std::int16_t cap_height = 700;
    std::size_t length = 96;  // the table is cut (or padded) to this length
};
std::string os2_table(const Os2Fields& f);

// Version 3 post table: italic angle as 16.16 fixed point.
std::string post_table(std::int32_t italic_angle_fixed, bool fixed_pitch);

}  // namespace korvo::ttftest
