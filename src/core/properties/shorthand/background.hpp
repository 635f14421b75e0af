#pragma once
#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"

namespace korvo {

// Distributes a background value (one item or a list) by kind over
// background-color, -image, -repeat, -attachment and -position.
void expand_background_shorthand(PropertyList& list, const PropertyValue& value);

}  // namespace korvo
