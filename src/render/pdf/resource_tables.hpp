#pragma once
// The lookup tables that the document builder fills and the page content
// writer reads: which image, opacity state and embedded font an area uses.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "layout/area/area_tree.hpp"

namespace korvo {

// AreaId to a position in one of the document's resource lists.
using AreaIndexTable = std::unordered_map<AreaId, std::size_t>;

// Lower-case font family to a position in the document's embedded fonts.
using FontIndexByFamily = std::map<std::string, std::size_t, std::less<>>;

}  // namespace korvo
