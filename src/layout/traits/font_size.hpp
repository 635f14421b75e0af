#pragma once
// Font sizes: lengths, the absolute size keywords, and larger/smaller
// relative to the enclosing element's size.
#include <optional>
#include <unordered_map>

#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"
#include "types/length.hpp"

namespace korvo {

// For each list a relative size climbed through: the size it gives a child
// whose larger or smaller refers to it. Elements nested n deep under relative
// sizes then cost n steps in all, not n squared. Valid while the lists live;
// one per layout call.
struct FontSizeMemo {
    std::unordered_map<const PropertyList*, Length> resolved;
};

// A Length is the size; xx-small 9000 .. xx-large 32000; larger and smaller
// take the parent list's resolved size (12000 when there is none) times or
// divided by 1.2, truncated. Any other value gives no size.
std::optional<Length> resolve_font_size(const PropertyList& list, const PropertyValue& value,
                                        FontSizeMemo* memo = nullptr);

}  // namespace korvo
