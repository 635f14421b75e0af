#pragma once
// margin, padding, border-width/-color/-style and the border side shorthands.
#include "core/properties/property_id.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"

namespace korvo {

// One to four items in the usual top, right, bottom, left order; anything
// that is not a list goes to all four.
void expand_box_shorthand(PropertyList& list, const PropertyValue& value, PropertyId top, PropertyId right,
                          PropertyId bottom, PropertyId left);

// Lengths go to the width, colours to the colour, texts to the style; a single
// value of another kind goes to all three.
void expand_border_side_shorthand(PropertyList& list, const PropertyValue& value, PropertyId width,
                                  PropertyId style, PropertyId color);

}  // namespace korvo
