#pragma once
// Attributes of a formatting object to the specified values of its list.
#include <string_view>

#include "core/properties/attribute_list.hpp"
#include "core/properties/property_id.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"

namespace korvo {

// The value of one attribute text for property `id`: the inherit, auto and
// none keywords as written, the font-size keywords for font-size, else a
// List when the trimmed text holds several white-space separated tokens
// (whose items are kept in `storage` when one is given).
PropertyValue attribute_value(PropertyId id, std::string_view text, Arena* storage = nullptr);

// Sets the values that the attributes specify, in document order (a later
// attribute wins). Attributes that name no property, and those that belong
// to the element itself (id, src, master-reference, ...), are skipped;
// shorthands set their individual properties only. Never fails.
void build_property_list(PropertyList& list, const AttributeList& attributes);

}  // namespace korvo
