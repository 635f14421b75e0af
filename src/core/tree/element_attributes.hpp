#pragma once
// The data of a formatting-object node, from its element name and the
// attributes that are fields of the node rather than properties.
#include <optional>
#include <string_view>

#include "core/properties/attribute_list.hpp"
#include "core/properties/property_list.hpp"
#include "core/tree/node_data.hpp"
#include "types/error.hpp"

namespace korvo {

// The kind's fields from the attributes (their texts copied into
// `storage`) and, for the kinds that keep one, the property list, which
// lives in the same storage; the other kinds leave it unused.
// "Unknown FO element: {}" (InvalidElement) for a name outside the accepted
// ones; MissingAttribute for a required attribute that is absent.
Result<FoNodeData> build_fo_node(std::string_view local_name, const AttributeList& attributes,
                                 PropertyList* properties, Arena& storage);

// The value of the first attribute named exactly `name`.
std::optional<std::string_view> find_attribute(const AttributeList& attributes, std::string_view name);

PagePosition parse_page_position(std::string_view text);
OddOrEven parse_odd_or_even(std::string_view text);
BlankOrNotBlank parse_blank_or_not_blank(std::string_view text);
RetrievePosition parse_retrieve_position(std::string_view text);

ConversionError missing_attribute_error(std::string_view element, std::string_view attribute);

}  // namespace korvo
