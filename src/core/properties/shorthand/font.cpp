/*
 * Parses the font shorthand text into its six longhands. The text holds leading style, variant and
 * weight words, then a size token with an optional /line-height, then comma-separated family
 * names. The size and line-height helpers turn single tokens into values. They return nothing when
 * a token does not fit, and that longhand is then left unset.
 */
#include "core/properties/shorthand/font.hpp"

#include <string>
#include <vector>

#include "core/properties/property_id.hpp"
#include "core/properties/property_parser.hpp"
#include "core/properties/tokens.hpp"
#include "types/expression.hpp"
#include "types/number_format.hpp"
#include "types/text.hpp"

namespace korvo {
namespace {

// Tries, in order: the keyword normal, a percentage, a bare number (a multiplier), then a pt, px
// or em suffix. Lengths are stored in thousandths of a point, so 16px becomes 16 × 0.75 × 1000 =
// 12000, which is 12pt.
std::optional<PropertyValue> parse_line_height_part(std::string_view text) {
    if (text == "normal") return PropertyValue::from_string("normal");
    if (text.ends_with('%')) {
        if (Result<Percentage> p = parse_percentage(text)) return PropertyValue::from_percentage(*p);
    }
    if (std::optional<double> n = parse_decimal(text)) return PropertyValue::from_number(*n);
    if (text.size() >= 2) {
        std::string_view unit = text.substr(text.size() - 2);
        if (unit == "pt" || unit == "px" || unit == "em") {
            if (std::optional<double> v = parse_decimal(text.substr(0, text.size() - 2))) {
                if (unit == "pt") return PropertyValue::from_length(round_to_millipoints(*v * 1000.0));
                if (unit == "px") return PropertyValue::from_length(round_to_millipoints(*v * 0.75 * 1000.0));
                // An em figure is stored unchanged as a percentage value.
                return PropertyValue::from_percentage(*v);
            }
        }
    }
    return std::nullopt;
}

bool is_style_word(std::string_view t) { return t == "normal" || t == "italic" || t == "oblique"; }

bool is_weight_word(std::string_view t) {
    static constexpr std::string_view kWeights[] = {"100", "200", "300",  "400",    "500",    "600",
                                                    "700", "800", "900", "bold", "bolder", "lighter"};
    for (std::string_view w : kWeights) {
        if (t == w) return true;
    }
    return false;
}

// An empty slot means the word was absent, and the shorthand resets that longhand to normal.
PropertyValue slot_or_normal(std::string_view slot) {
    return PropertyValue::from_string(std::string(slot.empty() ? std::string_view("normal") : slot));
}

}  // namespace

std::optional<FontSizeKeyword> parse_font_size_keyword(std::string_view text) {
    static constexpr std::string_view kNames[] = {"larger", "smaller", "xx-small", "x-small", "small",
                                                  "medium", "large",   "x-large",  "xx-large"};
    // The array index becomes the enumerator, so kNames must keep the same order as
    // FontSizeKeyword.
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (text == kNames[i]) return static_cast<FontSizeKeyword>(i);
    }
    return std::nullopt;
}

std::optional<PropertyValue> parse_font_size_token(std::string_view token) {
    if (token.empty()) return std::nullopt;
    if (std::optional<FontSizeKeyword> k = parse_font_size_keyword(token)) return PropertyValue::from_font_size(*k);
    if (token.ends_with('%')) {
        if (Result<Percentage> p = parse_percentage(token)) return PropertyValue::from_percentage(*p);
    }
    return parse_unit_value(token, false);
}

void expand_font_shorthand(PropertyList& list, std::string_view text) {
    const std::string_view t = trim_white_space(text);
    if (t.empty()) return;
    if (t == "inherit") {
        for (PropertyId id : {PropertyId::FontStyle, PropertyId::FontVariant, PropertyId::FontWeight,
                              PropertyId::FontSize, PropertyId::LineHeight, PropertyId::FontFamily}) {
            list.set(id, PropertyValue::inherit());
        }
        return;
    }
    if (t == "initial") {
        list.set(PropertyId::FontStyle, PropertyValue::from_string("normal"));
        list.set(PropertyId::FontVariant, PropertyValue::from_string("normal"));
        list.set(PropertyId::FontWeight, PropertyValue::from_string("normal"));
        list.set(PropertyId::FontSize, PropertyValue::from_font_size(FontSizeKeyword::Medium));
        list.set(PropertyId::LineHeight, PropertyValue::from_string("normal"));
        list.set(PropertyId::FontFamily, PropertyValue::from_string("serif"));
        return;
    }

    const std::vector<std::string_view> tokens = split_white_space(t);
    std::string_view style, variant, weight;
    std::size_t size_index = 0;
    // Takes at most one word per slot. The loop stops at the first word that fits no slot or whose
    // slot is already filled. Example: in "normal normal 12pt serif" it stops at the second
    // normal, which then fails as a size, and "12pt serif" becomes the family text.
    for (; size_index < tokens.size(); ++size_index) {
        std::string_view tok = tokens[size_index];
        std::string_view* slot = nullptr;
        if (is_style_word(tok)) slot = &style;
        else if (tok == "small-caps") slot = &variant;
        else if (is_weight_word(tok)) slot = &weight;
        if (slot == nullptr || !slot->empty()) break;
        *slot = tok;
    }
    // Without a size token nothing at all is set, not even style, variant or weight.
    if (size_index == tokens.size()) return;

    const std::string_view size_token = tokens[size_index];
    std::string_view size_text = size_token;
    std::optional<std::string_view> line_height_text;
    // The line height must sit inside the size token with no spaces, as in 12pt/1.5. Writing "12pt
    // / 1.5 serif" leaves "/ 1.5 serif" as a single family.
    if (std::size_t slash = size_token.find('/'); slash != std::string_view::npos) {
        size_text = size_token.substr(0, slash);
        line_height_text = size_token.substr(slash + 1);
    }
    if (std::optional<PropertyValue> size = parse_font_size_token(size_text)) {
        list.set(PropertyId::FontSize, std::move(*size));
    }
    if (line_height_text) {
        if (std::optional<PropertyValue> lh = parse_line_height_part(*line_height_text)) {
            list.set(PropertyId::LineHeight, std::move(*lh));
        }
    }

    // Family tokens are rejoined with single spaces, then split at commas, skipping empty pieces.
    // Example: the tokens Times, New, Roman, and serif give "Times New Roman, serif". That yields
    // two families, which are set as a list.
    std::string family_text;
    for (std::size_t i = size_index + 1; i < tokens.size(); ++i) {
        if (i > size_index + 1) family_text += ' ';
        family_text += tokens[i];
    }
    std::vector<PropertyValue> families;
    std::string_view rest = family_text;
    while (true) {
        std::size_t comma = rest.find(',');
        std::string_view piece = trim_white_space(rest.substr(0, comma));
        if (!piece.empty()) families.push_back(PropertyValue::from_string(std::string(piece)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (families.size() == 1) list.set(PropertyId::FontFamily, std::move(families[0]));
    else if (families.size() > 1) list.set(PropertyId::FontFamily, PropertyValue::from_list(std::move(families)));

    // The three prefix longhands are always set last. Each one falls back to normal when its word
    // was absent.
    list.set(PropertyId::FontStyle, slot_or_normal(style));
    list.set(PropertyId::FontVariant, slot_or_normal(variant));
    list.set(PropertyId::FontWeight, slot_or_normal(weight));
}

}  // namespace korvo
