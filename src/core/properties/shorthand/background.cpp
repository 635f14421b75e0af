/*
 * Routes a background value to the longhand it belongs to, choosing by the value's kind and, for
 * texts, by exact keyword. A list value is handled item by item in order. Items that match no
 * longhand are dropped. Lengths and percentages count as position, and colours as colour.
 */
#include "core/properties/shorthand/background.hpp"

#include <string_view>

#include "core/properties/property_id.hpp"

namespace korvo {
namespace {

PropertyId background_target(const PropertyValue& v) {
    using K = PropertyValue::Kind;
    switch (v.kind()) {
        case K::Length:
        case K::Percentage: return PropertyId::BackgroundPosition;
        case K::Color: return PropertyId::BackgroundColor;
        case K::String: break;
        default: return PropertyId::None;
    }
    // Only a text value reaches this point. A url(...) is recognised by its prefix and closing
    // parenthesis alone. Every other text must equal a keyword exactly.
    const std::string_view t = v.text();
    if (t.starts_with("url(") && t.ends_with(')')) return PropertyId::BackgroundImage;
    if (t == "repeat" || t == "repeat-x" || t == "repeat-y" || t == "no-repeat" || t == "space" || t == "round") {
        return PropertyId::BackgroundRepeat;
    }
    if (t == "scroll" || t == "fixed" || t == "local") return PropertyId::BackgroundAttachment;
    if (t == "top" || t == "left" || t == "right" || t == "bottom" || t == "center") {
        return PropertyId::BackgroundPosition;
    }
    return PropertyId::None;
}

}  // namespace

void expand_background_shorthand(PropertyList& list, const PropertyValue& value) {
    if (!value.is(PropertyValue::Kind::List)) {
        if (PropertyId id = background_target(value); id != PropertyId::None) list.set(id, value);
        return;
    }
    // Items are set in list order. So two items with the same target, such as "left" and "top",
    // both call set on background-position, and the later one comes last.
    for (const PropertyValue& item : value.items()) {
        if (PropertyId id = background_target(item); id != PropertyId::None) list.set(id, item);
    }
}

}  // namespace korvo
