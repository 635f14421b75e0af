#include "core/properties/attributes.hpp"

#include <string>
#include <vector>

#include "core/properties/property_parser.hpp"
#include "core/properties/shorthand/background.hpp"
#include "core/properties/shorthand/box.hpp"
#include "core/properties/shorthand/font.hpp"
#include "core/properties/tokens.hpp"
#include "types/length.hpp"
#include "types/text.hpp"

namespace korvo {
namespace {

// Read by the element itself, never stored as properties.
bool is_element_attribute(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "id",          "src",          "ref-id",           "flow-name",           "master-name",
        "master-reference", "odd-or-even", "page-position", "maximum-repeats",     "blank-or-not-blank",
        "marker-class-name", "retrieve-class-name", "retrieve-position", "internal-destination",
        "external-destination",
    };
    for (std::string_view n : kNames) {
        if (name == n) return true;
    }
    return false;
}

// The font shorthand reads text: a list gives back its tokens, with lengths
// in their display form (1in reads as 72pt).
void expand_font_value(PropertyList& list, const PropertyValue& value, std::string_view text) {
    using K = PropertyValue::Kind;
    if (value.is(K::Inherit)) {
        expand_font_shorthand(list, "inherit");
    } else if (value.is(K::String)) {
        expand_font_shorthand(list, value.text());
    } else if (value.is(K::List)) {
        const std::vector<std::string_view> tokens = split_white_space(trim_white_space(text));
        const auto& items = value.items();
        std::string joined;
        for (std::size_t i = 0; i < items.size() && i < tokens.size(); ++i) {
            if (i > 0) joined += ' ';
            if (items[i].is(K::Length)) append_length(joined, items[i].length());
            else joined += tokens[i];
        }
        expand_font_shorthand(list, joined);
    }
}

struct BoxShorthand {
    std::string_view name;
    PropertyId top, right, bottom, left;
};

constexpr BoxShorthand kBoxShorthands[] = {
    {"margin", PropertyId::MarginTop, PropertyId::MarginRight, PropertyId::MarginBottom, PropertyId::MarginLeft},
    {"padding", PropertyId::PaddingTop, PropertyId::PaddingRight, PropertyId::PaddingBottom, PropertyId::PaddingLeft},
    {"border-width", PropertyId::BorderTopWidth, PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
     PropertyId::BorderLeftWidth},
    {"border-color", PropertyId::BorderTopColor, PropertyId::BorderRightColor, PropertyId::BorderBottomColor,
     PropertyId::BorderLeftColor},
    {"border-style", PropertyId::BorderTopStyle, PropertyId::BorderRightStyle, PropertyId::BorderBottomStyle,
     PropertyId::BorderLeftStyle},
};

struct BorderSide {
    std::string_view name;
    PropertyId width, style, color;
};

// In the order in which "border" fills them.
constexpr BorderSide kBorderSides[] = {
    {"border-top", PropertyId::BorderTopWidth, PropertyId::BorderTopStyle, PropertyId::BorderTopColor},
    {"border-right", PropertyId::BorderRightWidth, PropertyId::BorderRightStyle, PropertyId::BorderRightColor},
    {"border-bottom", PropertyId::BorderBottomWidth, PropertyId::BorderBottomStyle, PropertyId::BorderBottomColor},
    {"border-left", PropertyId::BorderLeftWidth, PropertyId::BorderLeftStyle, PropertyId::BorderLeftColor},
};

// The number of values an attribute may set, to size the list once.
std::size_t values_set_by(std::string_view name) {
    if (name == "border") return 12;
    if (name == "font") return 6;
    if (name == "background") return 5;
    for (const BoxShorthand& b : kBoxShorthands) {
        if (name == b.name) return 4;
    }
    for (const BorderSide& s : kBorderSides) {
        if (name == s.name) return 3;
    }
    return 1;
}

void store(PropertyList& list, PropertyId id, std::string_view name, PropertyValue value, std::string_view text) {
    for (const BoxShorthand& b : kBoxShorthands) {
        if (name == b.name) return expand_box_shorthand(list, value, b.top, b.right, b.bottom, b.left);
    }
    if (name == "border") {
        for (const BorderSide& s : kBorderSides) expand_border_side_shorthand(list, value, s.width, s.style, s.color);
        return;
    }
    for (const BorderSide& s : kBorderSides) {
        if (name == s.name) return expand_border_side_shorthand(list, value, s.width, s.style, s.color);
    }
    if (name == "font") return expand_font_value(list, value, text);
    if (name == "background") return expand_background_shorthand(list, value);
    list.set(id, std::move(value));
}

}  // namespace

PropertyValue attribute_value(PropertyId id, std::string_view text) {
    if (text == "auto") return PropertyValue::automatic();
    if (text == "none") return PropertyValue::none();
    if (text == "inherit" || text == "from-parent()" || text == "from-nearest-specified-value()") {
        return PropertyValue::inherit();
    }
    if (id == PropertyId::FontSize) {
        if (std::optional<FontSizeKeyword> k = parse_font_size_keyword(text)) return PropertyValue::from_font_size(*k);
    }
    const std::string_view t = trim_white_space(text);
    std::size_t pos = 0;
    const std::string_view first = next_white_space_token(t, pos);
    std::string_view token = next_white_space_token(t, pos);
    if (token.empty()) return parse_property_value(t);
    std::vector<PropertyValue> items;
    items.push_back(parse_property_value(first));
    for (; !token.empty(); token = next_white_space_token(t, pos)) items.push_back(parse_property_value(token));
    return PropertyValue::from_list(std::move(items));
}

void build_property_list(PropertyList& list, const AttributeList& attributes) {
    std::size_t room = list.specified_values().size();
    for (const Attribute& a : attributes) {
        if (!is_element_attribute(a.name) && property_id_from_name(a.name) != PropertyId::None) {
            room += values_set_by(a.name);
        }
    }
    list.reserve(room);
    for (const Attribute& a : attributes) {
        if (is_element_attribute(a.name)) continue;
        const PropertyId id = property_id_from_name(a.name);
        if (id == PropertyId::None) continue;
        store(list, id, a.name, attribute_value(id, a.value), a.value);
    }
}

}  // namespace korvo
