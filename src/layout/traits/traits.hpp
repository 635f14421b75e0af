#pragma once
// The computed presentation properties that every area carries, copied by
// value from the element it was built from. Code bytes use the first value
// past their last meaning as "unset".
#include <cstdint>
#include <optional>
#include <string>

#include "types/color.hpp"
#include "types/length.hpp"

namespace korvo {

enum class BorderStyle : std::uint8_t {
    None = 0, Solid = 1, Dashed = 2, Dotted = 3, Double = 4,
    Groove = 5, Ridge = 6, Inset = 7, Outset = 8, Hidden = 9,
};

enum class ClearValue : std::uint8_t { Left = 0, Right = 1, Both = 2, Start = 3, End = 4, None = 5 };

enum class BreakValue : std::uint8_t {
    Auto = 0, Always = 1, Page = 2, Column = 3, EvenPage = 4, OddPage = 5,
};

struct Keep {
    enum class Kind : std::uint8_t { Auto = 0, Always = 1, Integer = 2 };
    Kind kind = Kind::Auto;
    std::int32_t strength = 0;  // Integer only

    static Keep auto_keep() { return {}; }
    static Keep always() { return {Kind::Always, 0}; }
    static Keep integer(std::int32_t n) { return {Kind::Integer, n}; }
    friend bool operator==(const Keep&, const Keep&) = default;
};

struct Keeps {
    Keep keep_together;
    Keep keep_with_next;
    Keep keep_with_previous;
    friend bool operator==(const Keeps&, const Keeps&) = default;
};

// Four values in the order top, right, bottom, left.
template <class T>
struct Sides {
    T top{};
    T right{};
    T bottom{};
    T left{};
    friend bool operator==(const Sides&, const Sides&) = default;
};

struct CornerRadii {
    Length top_left = 0;
    Length top_right = 0;
    Length bottom_right = 0;
    Length bottom_left = 0;
    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

struct TextDecoration {
    bool underline = false;
    bool overline = false;
    bool line_through = false;
    friend bool operator==(const TextDecoration&, const TextDecoration&) = default;
};

// The font size layout and the renderers use when none is set.
inline constexpr Length kDefaultFontSize = 12000;

struct Traits {
    std::optional<Color> color;
    std::optional<Color> background_color;
    std::optional<std::string> font_family;
    std::optional<Length> font_size;
    std::optional<std::uint16_t> font_weight;
    std::uint8_t font_style = 3;  // 0 normal, 1 italic, 2 oblique
    std::optional<Sides<Length>> padding;
    std::optional<Sides<Length>> border_widths;
    std::optional<Sides<Color>> border_colors;
    std::optional<Sides<BorderStyle>> border_styles;
    std::uint8_t text_align = 4;  // 0 left, 1 right, 2 center, 3 justify
    std::optional<Length> line_height;
    std::optional<Length> letter_spacing;
    std::optional<Length> word_spacing;
    std::optional<CornerRadii> border_radii;
    std::uint8_t overflow = 4;  // 1 hidden, 2 scroll, 3 auto
    std::optional<double> opacity;
    std::uint8_t text_transform = 4;  // 1 uppercase, 2 lowercase, 3 capitalize
    std::uint8_t font_variant = 2;    // 1 small-caps
    std::uint8_t display_align = 3;   // 1 center, 2 after, 0 any other keyword
    std::optional<double> baseline_shift;  // in ems
    std::uint8_t hyphenate = 2;  // 0 false, 1 true
    std::optional<std::int32_t> hyphenation_push_character_count;
    std::optional<std::int32_t> hyphenation_remain_character_count;
    // 0 ultra-condensed .. 3 semi-condensed, 5 semi-expanded .. 8 ultra-expanded
    std::uint8_t font_stretch = 9;
    std::uint8_t text_align_last = 4;  // 0 start, 1 end, 2 center, 3 justify
    std::optional<Color> change_bar_color;
    bool span_all = false;
    std::optional<std::string> role;
    std::optional<std::string> xml_lang;
    std::uint8_t writing_mode = 0;  // 1 rl-tb, 2 tb-rl, 3 tb-lr, 0 any other
    bool direction_rtl = false;
    std::optional<std::string> link_destination;
    std::optional<std::string> leader_pattern;
    std::optional<std::string> rule_style;
    std::optional<Length> rule_thickness;
    std::optional<TextDecoration> text_decoration;

    friend bool operator==(const Traits&, const Traits&) = default;
};

// The font size to lay out and draw with: the trait, or 12 pt when unset.
inline Length effective_font_size(const Traits& t) { return t.font_size.value_or(kDefaultFontSize); }

}  // namespace korvo
