#pragma once
// Property reads of the list, table and graphic builders: a value counts only
// when it has the kind asked for; a missing list, a failed read or another
// kind gives nothing and the builder's default applies.
#include <optional>

#include "core/properties/property_list.hpp"
#include "types/color.hpp"
#include "types/length.hpp"

namespace korvo {

inline std::optional<PropertyValue> read_value(const PropertyList* list, PropertyId id) {
    if (!list) return std::nullopt;
    auto v = list->get(id);
    if (!v) return std::nullopt;
    return std::move(*v);
}

inline std::optional<Length> read_length_value(const PropertyList* list, PropertyId id) {
    auto v = read_value(list, id);
    if (!v || !v->is(PropertyValue::Kind::Length)) return std::nullopt;
    return v->length();
}

inline std::optional<Color> read_color_value(const PropertyList* list, PropertyId id) {
    auto v = read_value(list, id);
    if (!v || !v->is(PropertyValue::Kind::Color)) return std::nullopt;
    return v->color();
}

}  // namespace korvo
