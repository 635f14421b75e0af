#pragma once
// A canonical text form of a whole area tree, for the golden digests: every
// area in vector order with every field by name, then the footnote map by
// page. It reaches the areas that no page shows, which no renderer writes.
//
// The dump reads the area record field by field; when the record changes
// shape, adapt the readers here so that the text stays the same.
#include <string>

#include "layout/area/area_tree.hpp"

namespace korvo::golden {

std::string dump_area_tree(const AreaTree& tree);

// Lower-case hexadecimal sha256 of the bytes.
std::string sha256_hex(std::string_view bytes);

}  // namespace korvo::golden
