#pragma once
// The computed presentation properties of an element. Areas do not carry
// them: the area tree keeps each distinct record once in its style table
// and every area names its entry.
#include <cstdint>
#include <optional>
#include <string>

#include "layout/traits/shared_text.hpp"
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

// The keyword traits. Each enumerator keeps the code that the area tree
// has always shown for it (dumps and tests print the number); `Unset` is the
// value of an element that gave no keyword, the first code past the others.
enum class FontStyle : std::uint8_t { Normal = 0, Italic = 1, Oblique = 2, Unset = 3 };
enum class TextAlign : std::uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3, Unset = 4 };
enum class Overflow : std::uint8_t { Hidden = 1, Scroll = 2, Auto = 3, Unset = 4 };
enum class TextTransform : std::uint8_t { Uppercase = 1, Lowercase = 2, Capitalize = 3, Unset = 4 };
enum class FontVariant : std::uint8_t { SmallCaps = 1, Unset = 2 };
// `Other` is every keyword but center and after.
enum class DisplayAlign : std::uint8_t { Other = 0, Center = 1, After = 2, Unset = 3 };
enum class Hyphenate : std::uint8_t { No = 0, Yes = 1, Unset = 2 };
enum class FontStretch : std::uint8_t {
    UltraCondensed = 0, ExtraCondensed = 1, Condensed = 2, SemiCondensed = 3,
    SemiExpanded = 5, Expanded = 6, ExtraExpanded = 7, UltraExpanded = 8, Unset = 9,
};
enum class TextAlignLast : std::uint8_t { Start = 0, End = 1, Center = 2, Justify = 3, Unset = 4 };
// `Other` is lr-tb, every mode not listed, and no mode at all.
enum class WritingMode : std::uint8_t { Other = 0, RlTb = 1, TbRl = 2, TbLr = 3 };

// The numeric code of a keyword trait, where one is shown.
template <class E>
constexpr std::uint8_t code_of(E e) {
    return static_cast<std::uint8_t>(e);
}

// The font size layout and the renderers use when none is set.
inline constexpr Length kDefaultFontSize = 12000;

struct Traits {
    std::optional<Color> color;
    std::optional<Color> background_color;
    std::optional<SharedText> font_family;
    std::optional<Length> font_size;
    std::optional<std::uint16_t> font_weight;
    FontStyle font_style = FontStyle::Unset;
    std::optional<Sides<Length>> padding;
    std::optional<Sides<Length>> border_widths;
    std::optional<Sides<Color>> border_colors;
    std::optional<Sides<BorderStyle>> border_styles;
    TextAlign text_align = TextAlign::Unset;
    std::optional<Length> line_height;
    std::optional<Length> letter_spacing;
    std::optional<Length> word_spacing;
    std::optional<CornerRadii> border_radii;
    Overflow overflow = Overflow::Unset;
    std::optional<double> opacity;
    TextTransform text_transform = TextTransform::Unset;
    FontVariant font_variant = FontVariant::Unset;
    DisplayAlign display_align = DisplayAlign::Unset;
    std::optional<double> baseline_shift;  // in ems
    Hyphenate hyphenate = Hyphenate::Unset;
    std::optional<std::int32_t> hyphenation_push_character_count;
    std::optional<std::int32_t> hyphenation_remain_character_count;
    FontStretch font_stretch = FontStretch::Unset;
    TextAlignLast text_align_last = TextAlignLast::Unset;
    std::optional<Color> change_bar_color;
    bool span_all = false;
    std::optional<SharedText> role;
    std::optional<SharedText> xml_lang;
    WritingMode writing_mode = WritingMode::Other;
    bool direction_rtl = false;
    std::optional<SharedText> link_destination;
    std::optional<SharedText> leader_pattern;
    std::optional<SharedText> rule_style;
    std::optional<Length> rule_thickness;
    std::optional<TextDecoration> text_decoration;

    friend bool operator==(const Traits&, const Traits&) = default;
};

// The font size to lay out and draw with: the trait, or 12 pt when unset.
inline Length effective_font_size(const Traits& t) { return t.font_size.value_or(kDefaultFontSize); }

}  // namespace korvo
