/*
 * Checks traits_from_properties, which reads a property list into a Traits record. Each case fills
 * a list from attributes through build_property_list, edits the Traits of an element that
 * specifies nothing into the expected result, and compares them field by field, so a failure names
 * the fields that differ. Other tests read keyword fields through code_of, follow inheritance
 * through a parent list, and confirm the traits this function never fills.
 */
#include "layout/traits/traits_from_properties.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/properties/attributes.hpp"

namespace korvo {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// A property list filled from attributes exactly as the reader fills it.
std::unique_ptr<PropertyList> list_of(const Attrs& attrs, const PropertyList* parent = nullptr) {
    auto list = std::make_unique<PropertyList>(parent);
    AttributeList a;
    for (const auto& [name, value] : attrs) a.items.push_back({name, value});
    // build_property_list turns the written attributes into property values, expanding shorthands
    // such as padding and border-style.
    build_property_list(*list, a);
    return list;
}

// The names of the fields that differ, for a readable failure.
std::string diff(const Traits& got, const Traits& want) {
    std::string out;
// Each listed field is compared with ==, and the name of every one that differs is appended with a
// trailing space. A Traits field missing from this list goes unchecked.
#define KORVO_FIELD(f) \
    if (!(got.f == want.f)) out += #f " ";
    KORVO_FIELD(color) KORVO_FIELD(background_color) KORVO_FIELD(font_family) KORVO_FIELD(font_size)
    KORVO_FIELD(font_weight) KORVO_FIELD(font_style) KORVO_FIELD(padding) KORVO_FIELD(border_widths)
    KORVO_FIELD(border_colors) KORVO_FIELD(border_styles) KORVO_FIELD(text_align) KORVO_FIELD(line_height)
    KORVO_FIELD(letter_spacing) KORVO_FIELD(word_spacing) KORVO_FIELD(border_radii) KORVO_FIELD(overflow)
    KORVO_FIELD(opacity) KORVO_FIELD(text_transform) KORVO_FIELD(font_variant) KORVO_FIELD(display_align)
    KORVO_FIELD(baseline_shift) KORVO_FIELD(hyphenate) KORVO_FIELD(hyphenation_push_character_count)
    KORVO_FIELD(hyphenation_remain_character_count) KORVO_FIELD(font_stretch) KORVO_FIELD(text_align_last)
    KORVO_FIELD(change_bar_color) KORVO_FIELD(span_all) KORVO_FIELD(role) KORVO_FIELD(xml_lang)
    KORVO_FIELD(writing_mode) KORVO_FIELD(direction_rtl) KORVO_FIELD(link_destination)
    KORVO_FIELD(leader_pattern) KORVO_FIELD(rule_style) KORVO_FIELD(rule_thickness) KORVO_FIELD(text_decoration)
#undef KORVO_FIELD
    return out;
}

constexpr Color kBlack{0, 0, 0, 255};

// The traits of an element that specifies nothing.
Traits unspecified() {
    // Fields not set here are expected to keep their default-constructed value.
    Traits t;
    t.color = kBlack;
    t.background_color = Color{0, 0, 0, 0};
    t.font_family = "serif";
    t.font_size = 12000;
    t.font_style = FontStyle::Normal;
    t.padding = Sides<Length>{0, 0, 0, 0};
    // Border widths default to 1000 on every side although every style is None.
    t.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    t.border_colors = Sides<Color>{kBlack, kBlack, kBlack, kBlack};
    t.border_styles = Sides<BorderStyle>{BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None};
    t.role = "";
    t.xml_lang = "";
    t.hyphenation_push_character_count = 2;
    t.hyphenation_remain_character_count = 2;
    t.change_bar_color = kBlack;
    return t;
}

// expect edits the baseline into the wanted traits; a lambda that does nothing means the
// attributes change no field.
struct Case {
    const char* name;
    Attrs attrs;
    void (*expect)(Traits&);
};

// With a parent, the list inherits from it, as a nested element's list does.
void check(const Case& c, const PropertyList* parent = nullptr) {
    SCOPED_TRACE(c.name);
    auto list = list_of(c.attrs, parent);
    Traits want = unspecified();
    c.expect(want);
    EXPECT_EQ(diff(traits_from_properties(*list), want), "");
}

TEST(Traits, FontsAndColours) {
    // A colour's alpha byte is kept (80 hex is 128), and an unknown colour name leaves color
    // unset. A font-weight of 70000 keeps its low 16 bits: 70000 - 65536 = 4464. Bold, normal
    // variant and the normal or wider stretch change nothing, while a written italic gives
    // FontStyle::Unset and em or percent sizes clear font_size.
    const Case cases[] = {
        {"nothing specified", {}, [](Traits&) {}},
        {"colour keeps alpha", {{"color", "#00ff0080"}}, [](Traits& t) { t.color = Color{0, 255, 0, 128}; }},
        {"colour name", {{"color", "red"}}, [](Traits& t) { t.color = Color{255, 0, 0, 255}; }},
        {"no colour", {{"color", "reddish"}}, [](Traits& t) { t.color.reset(); }},
        {"background", {{"background-color", "blue"}}, [](Traits& t) { t.background_color = Color{0, 0, 255, 255}; }},
        {"change bar", {{"change-bar-color", "#102030"}}, [](Traits& t) { t.change_bar_color = Color{16, 32, 48, 255}; }},
        {"family", {{"font-family", "Helvetica"}}, [](Traits& t) { t.font_family = "Helvetica"; }},
        {"size length", {{"font-size", "10pt"}}, [](Traits& t) { t.font_size = 10000; }},
        {"size keyword", {{"font-size", "x-small"}}, [](Traits& t) { t.font_size = 10000; }},
        {"size larger", {{"font-size", "larger"}}, [](Traits& t) { t.font_size = 14400; }},
        {"size em", {{"font-size", "1.5em"}}, [](Traits& t) { t.font_size.reset(); }},
        {"size percent", {{"font-size", "120%"}}, [](Traits& t) { t.font_size.reset(); }},
        {"weight number", {{"font-weight", "700"}}, [](Traits& t) { t.font_weight = 700; }},
        {"weight low bits", {{"font-weight", "70000"}}, [](Traits& t) { t.font_weight = 4464; }},
        {"weight keyword", {{"font-weight", "bold"}}, [](Traits&) {}},
        {"style written", {{"font-style", "italic"}}, [](Traits& t) { t.font_style = FontStyle::Unset; }},
        {"variant", {{"font-variant", "small-caps"}}, [](Traits& t) { t.font_variant = FontVariant::SmallCaps; }},
        {"variant other", {{"font-variant", "normal"}}, [](Traits&) {}},
        {"stretch normal", {{"font-stretch", "normal"}}, [](Traits&) {}},
        {"stretch wider", {{"font-stretch", "wider"}}, [](Traits&) {}},
        {"role", {{"role", "note"}}, [](Traits& t) { t.role = "note"; }},
        {"language", {{"xml:lang", "en-GB"}}, [](Traits& t) { t.xml_lang = "en-GB"; }},
    };
    for (const Case& c : cases) check(c);
}

TEST(Traits, FontStretchKeywords) {
    // The codes run 0 to 8 in keyword order, and code 4 belongs to none of these keywords.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"ultra-condensed", 0}, {"extra-condensed", 1}, {"condensed", 2}, {"semi-condensed", 3},
        {"semi-expanded", 5},   {"expanded", 6},        {"extra-expanded", 7}, {"ultra-expanded", 8},
    };
    for (const auto& [keyword, code] : cases) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(code_of(traits_from_properties(*list_of({{"font-stretch", keyword}})).font_stretch), code);
    }
}

TEST(Traits, FontStyleCodesOfKeywordValues) {
    // Only keyword codes give a style; 1 and 2 are italic and oblique.
    const std::pair<PropertyValue, std::uint8_t> cases[] = {
        {PropertyValue::from_enum(1), 1},
        {PropertyValue::from_enum(2), 2},
        {PropertyValue::from_enum(87), 0},
        {PropertyValue::from_enum(3), 0},
        {PropertyValue::from_string("oblique"), 3},
        {PropertyValue::from_integer(1), 3},
    };
    // Texts and integers give code 3 whatever they hold, and keyword codes other than 1 and 2 give
    // 0.
    for (const auto& [value, code] : cases) {
        SCOPED_TRACE(format_property_value(value));
        PropertyList list;
        list.set(PropertyId::FontStyle, value);
        EXPECT_EQ(code_of(traits_from_properties(list).font_style), code);
    }
}

TEST(Traits, Borders) {
    using B = BorderStyle;
    // Sides run top, right, bottom, left. An unknown style, or one in the wrong case, draws Solid,
    // while a written none keeps the baseline. A width keyword such as thin reads as 0, as does a
    // percentage padding, and an unknown border colour stays black.
    const Case cases[] = {
        {"style shorthand", {{"border-style", "dashed"}},
         [](Traits& t) { t.border_styles = Sides<B>{B::Dashed, B::Dashed, B::Dashed, B::Dashed}; }},
        {"one side", {{"border-top-style", "solid"}},
         [](Traits& t) { t.border_styles = Sides<B>{B::Solid, B::None, B::None, B::None}; }},
        {"sides map to their own slots",
         {{"border-right-style", "dotted"}, {"border-bottom-style", "double"}, {"border-left-style", "groove"}},
         [](Traits& t) { t.border_styles = Sides<B>{B::None, B::Dotted, B::Double, B::Groove}; }},
        {"unknown style draws solid", {{"border-top-style", "wavy"}, {"border-left-style", "Dashed"}},
         [](Traits& t) { t.border_styles = Sides<B>{B::Solid, B::None, B::None, B::Solid}; }},
        {"written none", {{"border-top-style", "none"}}, [](Traits&) {}},
        {"hidden", {{"border-bottom-style", "hidden"}},
         [](Traits& t) { t.border_styles = Sides<B>{B::None, B::None, B::Hidden, B::None}; }},
        {"widths",
         {{"border-top-width", "2pt"}, {"border-right-width", "3pt"}, {"border-bottom-width", "thin"},
          {"border-left-width", "0pt"}},
         [](Traits& t) { t.border_widths = Sides<Length>{2000, 3000, 0, 0}; }},
        {"colours", {{"border-left-color", "lime"}, {"border-top-color", "nonsense"}},
         [](Traits& t) { t.border_colors = Sides<Color>{kBlack, kBlack, kBlack, Color{0, 255, 0, 255}}; }},
        {"transparent border colour", {{"border-right-color", "transparent"}},
         [](Traits& t) { t.border_colors = Sides<Color>{kBlack, Color{0, 0, 0, 0}, kBlack, kBlack}; }},
        {"padding shorthand", {{"padding", "2pt"}}, [](Traits& t) { t.padding = Sides<Length>{2000, 2000, 2000, 2000}; }},
        {"padding sides",
         {{"padding-top", "1pt"}, {"padding-right", "2pt"}, {"padding-bottom", "5%"}, {"padding-left", "4pt"}},
         [](Traits& t) { t.padding = Sides<Length>{1000, 2000, 0, 4000}; }},
    };
    for (const Case& c : cases) check(c);
}

TEST(Traits, RadiiAndCorners) {
    // CornerRadii run top-left, top-right, bottom-right, bottom-left. x-border-radius sets all
    // four whenever it is a length, even zero or negative, and overrides the corner radii. Corner
    // radii alone count only if one of them is positive, and a radius that is not a length sets
    // nothing.
    const Case cases[] = {
        {"zero radius is present", {{"x-border-radius", "0pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{0, 0, 0, 0}; }},
        {"negative radius is present", {{"x-border-radius", "-1pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{-1000, -1000, -1000, -1000}; }},
        {"one radius wins over corners", {{"x-border-radius", "4pt"}, {"x-border-after-end-radius", "9pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{4000, 4000, 4000, 4000}; }},
        {"before-start is top-left", {{"x-border-before-start-radius", "3pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{3000, 0, 0, 0}; }},
        {"before-end is top-right", {{"x-border-before-end-radius", "3pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{0, 3000, 0, 0}; }},
        {"after-end is bottom-right", {{"x-border-after-end-radius", "3pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{0, 0, 3000, 0}; }},
        {"after-start is bottom-left", {{"x-border-after-start-radius", "3pt"}},
         [](Traits& t) { t.border_radii = CornerRadii{0, 0, 0, 3000}; }},
        {"corners without a positive one", {{"x-border-before-start-radius", "-3pt"}, {"x-border-before-end-radius", "0pt"}},
         [](Traits&) {}},
        {"radius that is no length", {{"x-border-radius", "round"}}, [](Traits&) {}},
    };
    for (const Case& c : cases) check(c);
}

TEST(Traits, SpacingAndLineHeight) {
    // A plain number is a factor of the font size: 1.5 × 10pt = 15000 and 1.25 × the initial 12pt
    // = 15000. Over larger, though, the factor uses 12pt (18000) even though the size is 14400.
    // Results truncate (1000.01 becomes 1000), saturate at the int ends, and NaN gives 0;
    // percentages, normal and an integer set nothing. Baseline-shift lengths are divided by 12pt
    // whatever the font size: 6pt gives 0.5 and -12pt gives -1.0.
    const Case cases[] = {
        {"line height length", {{"line-height", "14pt"}}, [](Traits& t) { t.line_height = 14000; }},
        {"line height factor", {{"line-height", "1.5"}, {"font-size", "10pt"}},
         [](Traits& t) { t.line_height = 15000; t.font_size = 10000; }},
        {"factor over a relative size uses 12pt", {{"line-height", "1.5"}, {"font-size", "larger"}},
         [](Traits& t) { t.line_height = 18000; t.font_size = 14400; }},
        {"factor over the initial size", {{"line-height", "1.25"}}, [](Traits& t) { t.line_height = 15000; }},
        {"factor truncates", {{"line-height", "1.00001"}, {"font-size", "1pt"}},
         [](Traits& t) { t.line_height = 1000; t.font_size = 1000; }},
        {"factor saturates", {{"line-height", "1e10"}}, [](Traits& t) { t.line_height = 2147483647; }},
        {"factor saturates below", {{"line-height", "-1e10"}}, [](Traits& t) { t.line_height = -2147483647 - 1; }},
        {"factor not a number", {{"line-height", "nan"}}, [](Traits& t) { t.line_height = 0; }},
        {"percentage", {{"line-height", "150%"}}, [](Traits&) {}},
        {"normal", {{"line-height", "normal"}}, [](Traits&) {}},
        {"integer is not a factor", {{"line-height", "2"}}, [](Traits&) {}},
        {"letter spacing", {{"letter-spacing", "1pt"}}, [](Traits& t) { t.letter_spacing = 1000; }},
        {"word spacing", {{"word-spacing", "-0.5pt"}}, [](Traits& t) { t.word_spacing = -500; }},
        {"word spacing normal", {{"word-spacing", "normal"}}, [](Traits&) {}},
        {"baseline length in 12pt ems", {{"baseline-shift", "6pt"}}, [](Traits& t) { t.baseline_shift = 0.5; }},
        {"baseline length ignores font size", {{"baseline-shift", "-12pt"}, {"font-size", "24pt"}},
         [](Traits& t) { t.baseline_shift = -1.0; t.font_size = 24000; }},
        {"super", {{"baseline-shift", "super"}}, [](Traits& t) { t.baseline_shift = 0.5; }},
        {"sub", {{"baseline-shift", "sub"}}, [](Traits& t) { t.baseline_shift = -0.3; }},
        {"baseline", {{"baseline-shift", "baseline"}}, [](Traits& t) { t.baseline_shift = 0.0; }},
        {"baseline percent", {{"baseline-shift", "10%"}}, [](Traits&) {}},
        {"baseline other text", {{"baseline-shift", "up"}}, [](Traits&) {}},
    };
    for (const Case& c : cases) check(c);
}

// The code of a keyword trait, for a table over several fields.
template <auto Field>
std::uint8_t code(const Traits& t) {
    // Turns a pointer to a keyword field into a plain function, so one table can check several
    // different fields.
    return code_of(t.*Field);
}

TEST(Traits, KeywordCodes) {
    struct KeywordCase {
        const char* property;
        const char* value;
        std::uint8_t (*field)(const Traits&);
        std::uint8_t code;
    };
    // Some keywords share a code: left and start for text-align-last, and likewise right and end,
    // visible and error-if-overflow, rl and rl-tb, and tb and tb-rl. hyphenate yes reads the same
    // as false.
    const KeywordCase cases[] = {
        {"text-align", "left", &code<&Traits::text_align>, 0},
        {"text-align", "right", &code<&Traits::text_align>, 1},
        {"text-align", "center", &code<&Traits::text_align>, 2},
        {"text-align", "justify", &code<&Traits::text_align>, 3},
        {"text-align", "start", &code<&Traits::text_align>, 4},
        {"text-align-last", "left", &code<&Traits::text_align_last>, 0},
        {"text-align-last", "start", &code<&Traits::text_align_last>, 0},
        {"text-align-last", "right", &code<&Traits::text_align_last>, 1},
        {"text-align-last", "end", &code<&Traits::text_align_last>, 1},
        {"text-align-last", "center", &code<&Traits::text_align_last>, 2},
        {"text-align-last", "justify", &code<&Traits::text_align_last>, 3},
        {"text-align-last", "relative", &code<&Traits::text_align_last>, 4},
        {"overflow", "hidden", &code<&Traits::overflow>, 1},
        {"overflow", "scroll", &code<&Traits::overflow>, 2},
        {"overflow", "visible", &code<&Traits::overflow>, 4},
        {"overflow", "error-if-overflow", &code<&Traits::overflow>, 4},
        {"text-transform", "uppercase", &code<&Traits::text_transform>, 1},
        {"text-transform", "lowercase", &code<&Traits::text_transform>, 2},
        {"text-transform", "capitalize", &code<&Traits::text_transform>, 3},
        {"text-transform", "none", &code<&Traits::text_transform>, 4},
        {"display-align", "center", &code<&Traits::display_align>, 1},
        {"display-align", "after", &code<&Traits::display_align>, 2},
        {"display-align", "before", &code<&Traits::display_align>, 0},
        {"display-align", "auto", &code<&Traits::display_align>, 3},
        {"hyphenate", "true", &code<&Traits::hyphenate>, 1},
        {"hyphenate", "false", &code<&Traits::hyphenate>, 0},
        {"hyphenate", "yes", &code<&Traits::hyphenate>, 0},
        {"writing-mode", "rl", &code<&Traits::writing_mode>, 1},
        {"writing-mode", "rl-tb", &code<&Traits::writing_mode>, 1},
        {"writing-mode", "tb", &code<&Traits::writing_mode>, 2},
        {"writing-mode", "tb-rl", &code<&Traits::writing_mode>, 2},
        {"writing-mode", "tb-lr", &code<&Traits::writing_mode>, 3},
        {"writing-mode", "lr-tb", &code<&Traits::writing_mode>, 0},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + "=" + c.value);
        Traits t = traits_from_properties(*list_of({{c.property, c.value}}));
        EXPECT_EQ(c.field(t), c.code);
    }
}

TEST(Traits, KeywordValuesThatAreNoText) {
    // Written keywords are texts; other kinds of value leave the codes unset.
    PropertyList list;
    // These values are set directly, skipping attribute parsing. A text auto and a boolean still
    // set overflow and hyphenate, and a text 0 gives a zero shift. A keyword code and none leave
    // text-align and display-align Unset.
    list.set(PropertyId::Overflow, PropertyValue::from_string("auto"));
    list.set(PropertyId::Hyphenate, PropertyValue::from_boolean(true));
    list.set(PropertyId::BaselineShift, PropertyValue::from_string("0"));
    list.set(PropertyId::TextAlign, PropertyValue::from_enum(0));
    list.set(PropertyId::DisplayAlign, PropertyValue::none());
    Traits t = traits_from_properties(list);
    EXPECT_EQ(t.overflow, Overflow::Auto);
    EXPECT_EQ(t.hyphenate, Hyphenate::Yes);
    EXPECT_EQ(t.baseline_shift, 0.0);
    EXPECT_EQ(t.text_align, TextAlign::Unset);
    EXPECT_EQ(t.display_align, DisplayAlign::Unset);

    PropertyList other;
    other.set(PropertyId::Hyphenate, PropertyValue::from_boolean(false));
    EXPECT_EQ(traits_from_properties(other).hyphenate, Hyphenate::No);
}

TEST(Traits, OpacitySpanDirectionAndCounts) {
    // Opacity takes numbers, integers and percentages as fractions (25% becomes 0.25). span and
    // direction set their flags only for all and rtl. A count that is not a number clears the
    // baseline of 2.
    const Case cases[] = {
        {"opacity number", {{"opacity", "0.5"}}, [](Traits& t) { t.opacity = 0.5; }},
        {"opacity integer", {{"opacity", "1"}}, [](Traits& t) { t.opacity = 1.0; }},
        {"opacity percentage", {{"opacity", "25%"}}, [](Traits& t) { t.opacity = 0.25; }},
        {"opacity text", {{"opacity", "half"}}, [](Traits&) {}},
        {"span all", {{"span", "all"}}, [](Traits& t) { t.span_all = true; }},
        {"span none", {{"span", "none"}}, [](Traits&) {}},
        {"rtl", {{"direction", "rtl"}}, [](Traits& t) { t.direction_rtl = true; }},
        {"ltr", {{"direction", "ltr"}}, [](Traits&) {}},
        {"push count", {{"hyphenation-push-character-count", "3"}},
         [](Traits& t) { t.hyphenation_push_character_count = 3; }},
        {"remain count text", {{"hyphenation-remain-character-count", "many"}},
         [](Traits& t) { t.hyphenation_remain_character_count.reset(); }},
    };
    for (const Case& c : cases) check(c);
}

TEST(Traits, InheritedAndNot) {
    // color, font-size and text-align reach the child from its parent; background-color and
    // padding do not, so the child shows their initial values.
    auto parent = list_of({{"color", "red"}, {"background-color", "blue"}, {"font-size", "10pt"},
                           {"padding-top", "3pt"}, {"text-align", "center"}});
    auto child = list_of({}, parent.get());
    Traits t = traits_from_properties(*child);
    EXPECT_EQ(t.color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(t.background_color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(t.font_size, 10000);
    EXPECT_EQ(t.padding, (Sides<Length>{0, 0, 0, 0}));
    EXPECT_EQ(t.text_align, TextAlign::Center);

    // smaller is resolved against the parent's 10pt: 10000 / 1.2, kept as 8333.
    auto relative = list_of({{"font-size", "smaller"}}, parent.get());
    EXPECT_EQ(traits_from_properties(*relative).font_size, 8333);
}

TEST(Traits, BuilderTraitsStayUnset) {
    // These properties are all written, yet each matching trait stays empty, so
    // traits_from_properties does not fill them.
    auto list = list_of({{"leader-pattern", "dots"}, {"rule-style", "dashed"}, {"rule-thickness", "2pt"},
                         {"text-decoration", "underline"}, {"internal-destination", "x"}});
    Traits t = traits_from_properties(*list);
    EXPECT_FALSE(t.leader_pattern);
    EXPECT_FALSE(t.rule_style);
    EXPECT_FALSE(t.rule_thickness);
    EXPECT_FALSE(t.text_decoration);
    EXPECT_FALSE(t.link_destination);
}

}  // namespace
}  // namespace korvo
