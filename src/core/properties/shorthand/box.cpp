#include "core/properties/shorthand/box.hpp"

#include <optional>

namespace korvo {

void expand_box_shorthand(PropertyList& list, const PropertyValue& value, PropertyId top, PropertyId right,
                          PropertyId bottom, PropertyId left) {
    if (!value.is(PropertyValue::Kind::List) || value.items().empty()) {
        list.set(top, value);
        list.set(right, value);
        list.set(bottom, value);
        list.set(left, value);
        return;
    }
    const auto& v = value.items();
    switch (v.size()) {
        case 2:
            list.set(top, v[0]);
            list.set(right, v[1]);
            list.set(bottom, v[0]);
            list.set(left, v[1]);
            break;
        case 3:
            list.set(top, v[0]);
            list.set(right, v[1]);
            list.set(bottom, v[2]);
            list.set(left, v[1]);
            break;
        case 4:
            list.set(top, v[0]);
            list.set(right, v[1]);
            list.set(bottom, v[2]);
            list.set(left, v[3]);
            break;
        default:  // one item, or five and more: the first everywhere
            list.set(top, v[0]);
            list.set(right, v[0]);
            list.set(bottom, v[0]);
            list.set(left, v[0]);
            break;
    }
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
        default:
            list.set(width, value);
            list.set(style, value);
            list.set(color, value);
            return;
    }
}

}  // namespace korvo
