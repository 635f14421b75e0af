#pragma once
// Area trees with image areas. No conversion produces one (external graphics
// are laid out only under a parent area, and a conversion has none), so
// these trees are built here: by the external-graphic builder under a page,
// and by hand for what layout never makes.
#include <expected>
#include <string>
#include <vector>

#include "layout/area/area_tree.hpp"

namespace korvo::golden {

struct NamedTree {
    std::string name;
    AreaTree tree;
};

// Writes the image files into `dir` (an existing folder) and builds the
// trees; the error text names what could not be built.
std::expected<std::vector<NamedTree>, std::string> image_trees(const std::string& dir);

}  // namespace korvo::golden
