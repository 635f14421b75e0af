/*
 * Turns one element's property list into a Traits record. A Reader looks each value up in place
 * and accepts only the kind it is asked for. Small helpers handle the properties with special
 * rules, and keyword tables with keyword_value map written texts onto the enum traits. Texts go
 * through SharedTextMemo when one is given, so lists that point at the same text bytes share one
 * SharedText. Font sizes go through resolve_font_size with the caller's FontSizeMemo.
 */
#include "layout/traits/traits_from_properties.hpp"

#include <string_view>

#include "layout/traits/keywords.hpp"

namespace korvo {
namespace {

using Kind = PropertyValue::Kind;

// Reads values where the list holds them: most reads only test a kind or
// compare a keyword, and copying each value out would cost more than the
// lookup.
struct Reader {
    const PropertyList& list;
    // This may be null; each text then gets its own SharedText.
    SharedTextMemo* texts;

    // A failed read counts as a property without a value.
    const PropertyValue* get(PropertyId id) const { return list.resolve(id); }
    std::optional<Color> color(PropertyId id) const {
        const PropertyValue* v = get(id);
        if (v && v->is(Kind::Color)) return v->color();
        return std::nullopt;
    }
    std::optional<SharedText> text(PropertyId id) const {
        const PropertyValue* v = get(id);
        if (!v || !v->is(Kind::String)) return std::nullopt;
        // The memo keys on the text's address, so values read from the same stored string share
        // one buffer.
        return texts != nullptr ? texts->text(v->text()) : SharedText(v->text());
    }
    std::optional<Length> length(PropertyId id) const {
        const PropertyValue* v = get(id);
        if (v && v->is(Kind::Length)) return v->length();
        return std::nullopt;
    }
    std::optional<std::int32_t> integer(PropertyId id) const {
        const PropertyValue* v = get(id);
        if (v && v->is(Kind::Integer)) return v->integer();
        return std::nullopt;
    }
    // The written keyword of `id`, or nothing for a value that is no text.
    std::optional<std::string_view> keyword(PropertyId id) const {
        const PropertyValue* v = get(id);
        if (v && v->is(Kind::String)) return v->text();
        return std::nullopt;
    }

    // A side that is missing, or is not a Length, counts as 0.
    Sides<Length> side_lengths(PropertyId top, PropertyId right, PropertyId bottom, PropertyId left) const {
        return {length(top).value_or(0), length(right).value_or(0), length(bottom).value_or(0),
                length(left).value_or(0)};
    }
};

// The value of a written keyword: `other` for an unlisted text, `unset` for
// a value that is no text.
template <class E, std::size_t N>
E keyword_value(const std::optional<std::string_view>& text, const KeywordRow<E> (&rows)[N], E other, E unset) {
    // No keyword text gives unset, while an unlisted text gives other. Callers differ only in what
    // they pass for other.
    if (!text) return unset;
    return find_keyword(*text, rows).value_or(other);
}

BorderStyle side_style(const Reader& r, PropertyId id) {
    auto text = r.keyword(id);
    // A side with no written style gets None. Any text the parser does not know, such as "wavy",
    // becomes Solid.
    if (!text) return BorderStyle::None;
    return parse_border_style(*text).value_or(BorderStyle::Solid);
}

std::optional<Length> line_height(const Reader& r) {
    auto v = r.get(PropertyId::LineHeight);
    if (!v) return std::nullopt;
    if (v->is(Kind::Length)) return v->length();
    if (!v->is(Kind::Number)) return std::nullopt;
    // A relative font size does not count here; 12 pt stands in.
    double size = static_cast<double>(r.length(PropertyId::FontSize).value_or(kDefaultFontSize));
    return saturating_cast<Length>(v->number() * size);
}

std::optional<CornerRadii> border_radii(const Reader& r) {
    // The all-corners radius wins over the four corner properties.
    if (auto all = r.length(PropertyId::XBorderRadius)) return CornerRadii{*all, *all, *all, *all};
    CornerRadii c{r.length(PropertyId::XBorderBeforeStartRadius).value_or(0),
                  r.length(PropertyId::XBorderBeforeEndRadius).value_or(0),
                  r.length(PropertyId::XBorderAfterEndRadius).value_or(0),
                  r.length(PropertyId::XBorderAfterStartRadius).value_or(0)};
    // The record is kept only if some corner is above 0, so corners that are all zero or negative
    // give no radii.
    if (c.top_left > 0 || c.top_right > 0 || c.bottom_right > 0 || c.bottom_left > 0) return c;
    return std::nullopt;
}

std::optional<double> opacity(const Reader& r) {
    auto v = r.get(PropertyId::Opacity);
    if (!v) return std::nullopt;
    if (v->is(Kind::Number)) return v->number();
    if (v->is(Kind::Integer)) return static_cast<double>(v->integer());
    // A Percentage is passed on as percentage() returns it, without scaling.
    if (v->is(Kind::Percentage)) return v->percentage();
    return std::nullopt;
}

std::optional<double> baseline_shift(const Reader& r) {
    auto v = r.get(PropertyId::BaselineShift);
    if (!v) return std::nullopt;
    // Lengths count in 12-point ems, whatever the font size.
    if (v->is(Kind::Length)) return static_cast<double>(v->length()) / 1000.0 / 12.0;
    if (!v->is(Kind::String)) return std::nullopt;
    std::string_view t = v->text();
    if (t == "sub") return -0.3;
    if (t == "super") return 0.5;
    if (t == "baseline" || t == "0") return 0.0;
    return std::nullopt;
}

Hyphenate hyphenate(const Reader& r) {
    auto v = r.get(PropertyId::Hyphenate);
    if (!v) return Hyphenate::Unset;
    if (v->is(Kind::Boolean)) return v->boolean() ? Hyphenate::Yes : Hyphenate::No;
    // Only the exact text "true" means yes; any other text means No, not Unset.
    if (v->is(Kind::String)) return v->text() == "true" ? Hyphenate::Yes : Hyphenate::No;
    return Hyphenate::Unset;
}

// Only an initial value (a keyword code) sets the style: a written style
// such as italic arrives as text and leaves it unset.
FontStyle font_style(const Reader& r) {
    auto v = r.get(PropertyId::FontStyle);
    if (!v || !v->is(Kind::Enum)) return FontStyle::Unset;
    // Any code other than 1 or 2, including 0, counts as Normal.
    switch (v->enum_code()) {
        case 1: return FontStyle::Italic;
        case 2: return FontStyle::Oblique;
        default: return FontStyle::Normal;
    }
}

constexpr KeywordRow<TextAlign> kTextAlign[] = {{"left", TextAlign::Left},
                                          {"right", TextAlign::Right},
                                          {"center", TextAlign::Center},
                                          {"justify", TextAlign::Justify}};
constexpr KeywordRow<Overflow> kOverflow[] = {
    {"hidden", Overflow::Hidden}, {"scroll", Overflow::Scroll}, {"auto", Overflow::Auto}};
constexpr KeywordRow<TextTransform> kTextTransform[] = {{"uppercase", TextTransform::Uppercase},
                                                  {"lowercase", TextTransform::Lowercase},
                                                  {"capitalize", TextTransform::Capitalize}};
constexpr KeywordRow<FontVariant> kFontVariant[] = {{"small-caps", FontVariant::SmallCaps}};
constexpr KeywordRow<DisplayAlign> kDisplayAlign[] = {{"center", DisplayAlign::Center}, {"after", DisplayAlign::After}};
constexpr KeywordRow<FontStretch> kFontStretch[] = {
    {"ultra-condensed", FontStretch::UltraCondensed}, {"extra-condensed", FontStretch::ExtraCondensed},
    {"condensed", FontStretch::Condensed},             {"semi-condensed", FontStretch::SemiCondensed},
    {"semi-expanded", FontStretch::SemiExpanded},     {"expanded", FontStretch::Expanded},
    {"extra-expanded", FontStretch::ExtraExpanded},   {"ultra-expanded", FontStretch::UltraExpanded},
};
// left and start both map to Start, and right and end both map to End.
constexpr KeywordRow<TextAlignLast> kTextAlignLast[] = {
    {"left", TextAlignLast::Start},     {"start", TextAlignLast::Start}, {"right", TextAlignLast::End},
    {"end", TextAlignLast::End},        {"center", TextAlignLast::Center},
    {"justify", TextAlignLast::Justify},
};
// lr-tb is not listed, so it falls to Other, the same as an unknown or missing mode.
constexpr KeywordRow<WritingMode> kWritingMode[] = {{"rl", WritingMode::RlTb},
                                              {"rl-tb", WritingMode::RlTb},
                                              {"tb", WritingMode::TbRl},
                                              {"tb-rl", WritingMode::TbRl},
                                              {"tb-lr", WritingMode::TbLr}};

}  // namespace

SharedText SharedTextMemo::text(std::string_view value) {
    // An empty value takes no memo entry and gives the empty SharedText.
    if (value.empty()) return {};
    auto [it, fresh] = by_address.try_emplace(value.data());
    // Two values at one address are one text unless their lengths differ.
    if (fresh || it->second.size() != value.size()) it->second = SharedText(value);
    return it->second;
}

Traits traits_from_properties(const PropertyList& list, FontSizeMemo* memo, SharedTextMemo* texts) {
    const Reader r{list, texts};
    Traits t;

    t.color = r.color(PropertyId::Color);
    t.background_color = r.color(PropertyId::BackgroundColor);
    t.font_family = r.text(PropertyId::FontFamily);
    // The size is resolved only when the list has some font-size value. A relative keyword is
    // resolved against the parent lists, and a kind that gives no size leaves it unset.
    if (auto size = r.get(PropertyId::FontSize)) t.font_size = resolve_font_size(list, *size, memo);
    if (auto weight = r.integer(PropertyId::FontWeight)) {
        // The integer is narrowed to 16 bits through an unsigned cast; for example, 700 stays 700.
        t.font_weight = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*weight));
    }
    t.font_style = font_style(r);

    // Padding and border widths are always set, with 0 for any side that is missing.
    t.padding = r.side_lengths(PropertyId::PaddingTop, PropertyId::PaddingRight, PropertyId::PaddingBottom,
                               PropertyId::PaddingLeft);
    t.border_widths = r.side_lengths(PropertyId::BorderTopWidth, PropertyId::BorderRightWidth,
                                     PropertyId::BorderBottomWidth, PropertyId::BorderLeftWidth);
    // Missing border colours default to opaque black.
    constexpr Color kBlack{0, 0, 0, 255};
    t.border_colors = Sides<Color>{r.color(PropertyId::BorderTopColor).value_or(kBlack),
                                   r.color(PropertyId::BorderRightColor).value_or(kBlack),
                                   r.color(PropertyId::BorderBottomColor).value_or(kBlack),
                                   r.color(PropertyId::BorderLeftColor).value_or(kBlack)};
    t.border_styles = Sides<BorderStyle>{side_style(r, PropertyId::BorderTopStyle),
                                         side_style(r, PropertyId::BorderRightStyle),
                                         side_style(r, PropertyId::BorderBottomStyle),
                                         side_style(r, PropertyId::BorderLeftStyle)};

    t.text_align = keyword_value(r.keyword(PropertyId::TextAlign), kTextAlign, TextAlign::Unset, TextAlign::Unset);
    t.line_height = line_height(r);
    t.letter_spacing = r.length(PropertyId::LetterSpacing);
    t.word_spacing = r.length(PropertyId::WordSpacing);
    t.border_radii = border_radii(r);
    t.overflow = keyword_value(r.keyword(PropertyId::Overflow), kOverflow, Overflow::Unset, Overflow::Unset);
    t.opacity = opacity(r);
    t.text_transform = keyword_value(r.keyword(PropertyId::TextTransform), kTextTransform, TextTransform::Unset,
                                    TextTransform::Unset);
    t.font_variant =
        keyword_value(r.keyword(PropertyId::FontVariant), kFontVariant, FontVariant::Unset, FontVariant::Unset);
    t.display_align =
        keyword_value(r.keyword(PropertyId::DisplayAlign), kDisplayAlign, DisplayAlign::Other, DisplayAlign::Unset);
    t.baseline_shift = baseline_shift(r);
    t.hyphenate = hyphenate(r);
    t.hyphenation_push_character_count = r.integer(PropertyId::HyphenationPushCharacterCount);
    t.hyphenation_remain_character_count = r.integer(PropertyId::HyphenationRemainCharacterCount);
    t.font_stretch =
        keyword_value(r.keyword(PropertyId::FontStretch), kFontStretch, FontStretch::Unset, FontStretch::Unset);
    t.text_align_last = keyword_value(r.keyword(PropertyId::TextAlignLast), kTextAlignLast, TextAlignLast::Unset,
                                     TextAlignLast::Unset);
    t.change_bar_color = r.color(PropertyId::ChangeBarColor);
    // A missing keyword compares unequal to "all", so span_all stays false.
    t.span_all = r.keyword(PropertyId::Span) == "all";
    t.role = r.text(PropertyId::Role);
    t.xml_lang = r.text(PropertyId::XmlLang);
    t.writing_mode =
        keyword_value(r.keyword(PropertyId::WritingMode), kWritingMode, WritingMode::Other, WritingMode::Other);
    // Only the exact text "rtl" sets right-to-left; anything else leaves it false.
    t.direction_rtl = r.keyword(PropertyId::Direction) == "rtl";
    return t;
}

}  // namespace korvo
