/*
 * Spreads one shorthand value over longhands. The target is picked either by item position (four
 * sides) or by value kind (a border side's width, style and colour).
 */
#include "core/properties/shorthand/box.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvo {

namespace {

// The item that top, right, bottom and left take, by the number of items;
// one item, or five and more, gives the first everywhere.
constexpr std::uint8_t kItemOfSide[5][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3},
};

}  // namespace

void expand_box_shorthand(PropertyList& list, const PropertyValue& value, PropertyId top, PropertyId right,
                          PropertyId bottom, PropertyId left) {
    const PropertyId sides[4] = {top, right, bottom, left};
    // A plain value, or an empty list, goes whole to all four sides. This means the table is never
    // indexed with a count of 0.
    if (!value.is(PropertyValue::Kind::List) || value.items().empty()) {
        for (PropertyId side : sides) list.set(side, value);
        return;
    }
    const auto& v = value.items();
    // More than four items falls back to row 1, which gives the first item everywhere. Example:
    // three items a b c use row {0,1,2,1}, so top gets a, right b, bottom c and left b.
    const std::size_t count = v.size() <= 4 ? v.size() : 1;
    for (std::size_t s = 0; s < 4; ++s) list.set(sides[s], v[kItemOfSide[count][s]]);
}

void expand_border_side_shorthand(PropertyList& list, const PropertyValue& value, PropertyId width,
                                  PropertyId style, PropertyId color) {
    using K = PropertyValue::Kind;
    switch (value.kind()) {
        case K::Length: list.set(width, value); return;
        case K::Color: list.set(color, value); return;
        case K::List: {
            const PropertyValue* w = nullptr;
            const PropertyValue* s = nullptr;
            const PropertyValue* c = nullptr;
            // Within a list the last item of each kind wins. Items of any other kind are ignored,
            // and a kind that is missing leaves its longhand unset.
            for (const PropertyValue& item : value.items()) {
                if (item.is(K::Length)) w = &item;
                else if (item.is(K::Color)) c = &item;
                else if (item.is(K::String)) s = &item;
            }
            if (w) list.set(width, *w);
            if (s) list.set(style, *s);
            if (c) list.set(color, *c);
            return;
        }
        // A single value that is not a length, colour or list, such as a text, goes to all three
        // longhands, not only to the style.
        default:
            list.set(width, value);
            list.set(style, value);
            list.set(color, value);
            return;
    }
}

}  // namespace korvo
