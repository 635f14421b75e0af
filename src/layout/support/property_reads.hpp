#pragma once
// Property reads for layout: a value is used only when it has the kind a
// builder asks for; a failed read, a missing list or another kind gives
// nothing, and the caller's default applies.
#include <cstdint>
#include <optional>
#include <string>

#include "core/properties/property_list.hpp"
#include "types/color.hpp"
#include "types/length.hpp"

namespace korvo {

std::optional<PropertyValue> read_property(const PropertyList* list, PropertyId id);
std::optional<Length> read_length(const PropertyList* list, PropertyId id);
std::optional<std::int32_t> read_integer(const PropertyList* list, PropertyId id);
std::optional<Color> read_color(const PropertyList* list, PropertyId id);
std::optional<std::string> read_string(const PropertyList* list, PropertyId id);

inline Length length_or(const PropertyList* list, PropertyId id, Length fallback) {
    return read_length(list, id).value_or(fallback);
}

}  // namespace korvo
