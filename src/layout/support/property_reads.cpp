/*
 * Typed reads from a property list. read_property gives nothing for a null list or an unset
 * property. Each typed reader gives nothing when the stored value is of another kind, so an
 * Integer stored under a Length id reads as absent, with no conversion.
 */
#include "layout/support/property_reads.hpp"

namespace korvo {

std::optional<PropertyValue> read_property(const PropertyList* list, PropertyId id) {
    if (!list) return std::nullopt;
    auto value = list->get(id);
    if (!value) return std::nullopt;
    // Moves the value out of the optional returned by `get`.
    return std::move(*value);
}

std::optional<Length> read_length(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    if (!v || !v->is(PropertyValue::Kind::Length)) return std::nullopt;
    return v->length();
}

std::optional<std::int32_t> read_integer(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    if (!v || !v->is(PropertyValue::Kind::Integer)) return std::nullopt;
    return v->integer();
}

std::optional<Color> read_color(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    if (!v || !v->is(PropertyValue::Kind::Color)) return std::nullopt;
    return v->color();
}

std::optional<std::string> read_string(const PropertyList* list, PropertyId id) {
    auto v = read_property(list, id);
    if (!v || !v->is(PropertyValue::Kind::String)) return std::nullopt;
    // Copied into a string of its own, since `v` ends with this call.
    return std::string(v->text());
}

}  // namespace korvo
