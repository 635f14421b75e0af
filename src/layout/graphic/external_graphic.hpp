#pragma once
// Used by its tests, the golden image trees and callers of build_areas with a parent; no conversion passes one.
//
// External graphics: an Image area carrying the image file's bytes.
#include <optional>
#include <string_view>

#include "core/properties/property_list.hpp"
#include "layout/area/area_tree.hpp"

namespace korvo {

// Absent when the area cannot be linked under `parent`; reports no errors.
std::optional<AreaId> layout_external_graphic(std::string_view src, std::optional<std::string_view> content_width,
                                              std::optional<std::string_view> content_height,
                                              std::optional<std::string_view> scaling,
                                              const PropertyList* properties, AreaTree& areas, AreaId parent);

}  // namespace korvo
