/*
 * Turns the attributes of one start tag into entries of a PropertyList. build_property_list looks
 * up each attribute's id, classifies it with how_stored, reserves room once from the per-kind
 * counts in values_set_by, and then parses each stored attribute with attribute_value before
 * handing it to store. store either sets the single property or hands the value to a shorthand
 * expander with the side ids taken from the tables kBoxShorthands and kBorderSides.
 * attribute_value recognises a few keywords first, parses a single token directly and makes a List
 * from several tokens, in the arena when one is given.
 */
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

// The font shorthand reads text: a list gives back its tokens, with lengths
// in their display form (1in reads as 72pt).
void expand_font_value(PropertyList& list, const PropertyValue& value, std::string_view text) {
    using K = PropertyValue::Kind;
    // The font expander takes text, so inherit is passed on as the word itself.
    if (value.is(K::Inherit)) {
        expand_font_shorthand(list, "inherit");
    } else if (value.is(K::String)) {
        expand_font_shorthand(list, value.text());
    } else if (value.is(K::List)) {
        // Items and tokens are paired by position and the loop stops at the shorter of the two, so
        // this relies on attribute_value having split the same trimmed text on the same white
        // space.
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

// The fields are in the order that expand_box_shorthand takes its side ids.
struct BoxShorthand {
    PropertyId top, right, bottom, left;
};

// margin, padding, border-width, border-color, border-style.
constexpr BoxShorthand kBoxShorthands[] = {
    {PropertyId::MarginTop, PropertyId::MarginRight, PropertyId::MarginBottom, PropertyId::MarginLeft},
    {PropertyId::PaddingTop, PropertyId::PaddingRight, PropertyId::PaddingBottom, PropertyId::PaddingLeft},
    {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
     PropertyId::BorderLeftWidth},
    {PropertyId::BorderTopColor, PropertyId::BorderRightColor, PropertyId::BorderBottomColor,
     PropertyId::BorderLeftColor},
    {PropertyId::BorderTopStyle, PropertyId::BorderRightStyle, PropertyId::BorderBottomStyle,
     PropertyId::BorderLeftStyle},
};

struct BorderSide {
    PropertyId width, style, color;
};

// In the order in which "border" fills them: top, right, bottom, left.
constexpr BorderSide kBorderSides[] = {
    {PropertyId::BorderTopWidth, PropertyId::BorderTopStyle, PropertyId::BorderTopColor},
    {PropertyId::BorderRightWidth, PropertyId::BorderRightStyle, PropertyId::BorderRightColor},
    {PropertyId::BorderBottomWidth, PropertyId::BorderBottomStyle, PropertyId::BorderBottomColor},
    {PropertyId::BorderLeftWidth, PropertyId::BorderLeftStyle, PropertyId::BorderLeftColor},
};

// How an attribute's value is stored. Every name maps to one id (besides
// xml:lang, a plain property), so the id tells the attribute apart.
enum class Storing : std::uint8_t { Skip, Plain, Box, Border, BorderSide, Font, Background };
// index is read only for Box and BorderSide, where it selects a row of kBoxShorthands or
// kBorderSides.
struct How {
    Storing storing;
    std::uint8_t index = 0;  // into kBoxShorthands or kBorderSides
};

// An unknown name arrives as None and is skipped with the element-level attributes. The Box
// indices must follow the row order of kBoxShorthands; for example, BorderWidth gives 2, the
// border-width row.
How how_stored(PropertyId id) {
    using P = PropertyId;
    switch (id) {
        case P::None:
        // Read by the element itself, never stored as properties.
        case P::Id:
        case P::Src:
        case P::RefId:
        case P::FlowName:
        case P::MasterName:
        case P::MasterReference:
        case P::OddOrEven:
        case P::PagePosition:
        case P::MaximumRepeats:
        case P::BlankOrNotBlank:
        case P::MarkerClassName:
        case P::RetrieveClassName:
        case P::RetrievePosition:
        case P::InternalDestination:
        case P::ExternalDestination: return {Storing::Skip};
        case P::Margin: return {Storing::Box, 0};
        case P::Padding: return {Storing::Box, 1};
        case P::BorderWidth: return {Storing::Box, 2};
        case P::BorderColor: return {Storing::Box, 3};
        case P::BorderStyle: return {Storing::Box, 4};
        case P::Border: return {Storing::Border};
        case P::BorderTop: return {Storing::BorderSide, 0};
        case P::BorderRight: return {Storing::BorderSide, 1};
        case P::BorderBottom: return {Storing::BorderSide, 2};
        case P::BorderLeft: return {Storing::BorderSide, 3};
        case P::Font: return {Storing::Font};
        case P::Background: return {Storing::Background};
        default: return {Storing::Plain};
    }
}

// The number of values an attribute may set, to size the list once.
std::size_t values_set_by(How how) {
    // These are upper bounds used only to reserve room. Border is 12 because it sets width, style
    // and color on each of four sides. The return after the switch covers a value outside the
    // enumerators.
    switch (how.storing) {
        case Storing::Skip: return 0;
        case Storing::Plain: return 1;
        case Storing::Box: return 4;
        case Storing::Border: return 12;
        case Storing::BorderSide: return 3;
        case Storing::Font: return 6;
        case Storing::Background: return 5;
    }
    return 1;
}

// text is the attribute as written; only the font shorthand reads it besides the parsed value.
void store(PropertyList& list, PropertyId id, How how, const PropertyValue& value, std::string_view text) {
    switch (how.storing) {
        case Storing::Skip: return;
        case Storing::Plain: list.set(id, value); return;
        case Storing::Box: {
            const BoxShorthand& b = kBoxShorthands[how.index];
            expand_box_shorthand(list, value, b.top, b.right, b.bottom, b.left);
            return;
        }
        // One value, such as "1pt solid red", is applied to all four sides in turn.
        case Storing::Border:
            for (const BorderSide& side : kBorderSides) {
                expand_border_side_shorthand(list, value, side.width, side.style, side.color);
            }
            return;
        case Storing::BorderSide: {
            const BorderSide& side = kBorderSides[how.index];
            expand_border_side_shorthand(list, value, side.width, side.style, side.color);
            return;
        }
        case Storing::Font: expand_font_value(list, value, text); return;
        case Storing::Background: expand_background_shorthand(list, value); return;
    }
}

}  // namespace

// The keywords are compared with the text before trimming, so surrounding white space keeps them
// from matching here and the trimmed text is parsed instead.
PropertyValue attribute_value(PropertyId id, std::string_view text, Arena* storage) {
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
    // With no second token, the trimmed text is parsed as one value and no list is made.
    if (token.empty()) return parse_property_value(t);
    if (storage != nullptr) {
        // The tokens are counted first so that the list is allocated at its final size. The
        // generator then relies on being called with i ascending from 0: for "a b c", i 0 gives
        // "a", i 1 the already-read "b", and i 2 reads on to "c".
        std::size_t count = 2;
        for (std::size_t p = pos; !next_white_space_token(t, p).empty();) ++count;
        return PropertyValue::list_in(*storage, count, [&](std::size_t i) {
            if (i == 0) return parse_property_value(first);
            if (i > 1) token = next_white_space_token(t, pos);
            return parse_property_value(token);
        });
    }
    // Without an arena, the same token walk fills a vector.
    std::vector<PropertyValue> items;
    items.push_back(parse_property_value(first));
    for (; !token.empty(); token = next_white_space_token(t, pos)) items.push_back(parse_property_value(token));
    return PropertyValue::from_list(std::move(items));
}

void build_property_list(PropertyList& list, const AttributeList& attributes) {
    // The ids of the first attributes, looked up once (a start tag rarely
    // has more).
    constexpr std::size_t kRemembered = 16;
    // The first kRemembered ids are kept from the counting pass, so those names are hashed once.
    // Later ones are looked up again by id_of, and entries at or past attributes.size() are never
    // read.
    PropertyId ids[kRemembered];
    const auto id_of = [&](std::size_t i) {
        return i < kRemembered ? ids[i] : property_id_from_name(attributes.items[i].name);
    };
    // Starting from the values already specified makes the single reserve cover both the old and
    // the new entries.
    std::size_t room = list.specified_values().size();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const PropertyId id = property_id_from_name(attributes.items[i].name);
        if (i < kRemembered) ids[i] = id;
        room += values_set_by(how_stored(id));
    }
    if (room == 0) return;
    list.reserve(room);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const PropertyId id = id_of(i);
        const How how = how_stored(id);
        if (how.storing == Storing::Skip) continue;
        const Attribute& a = attributes.items[i];
        // The parsed items go into the list's own arena, so a List value lives as long as the
        // list.
        store(list, id, how, attribute_value(id, a.value, &list.storage()), a.value);
    }
}

}  // namespace korvo
