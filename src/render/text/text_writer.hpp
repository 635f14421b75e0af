#pragma once
// Plain-text rendering of an area tree: each page's text, pages separated by
// a form feed and a page heading. Only kinds, contents and child links are
// read; no geometry, no traits.
#include <string>

#include "layout/area/area_tree.hpp"

namespace korvo {

// Appends the text of one area and, by its kind, of its descendants. An id
// outside the tree writes nothing. Walks with an explicit stack, so nesting
// depth is not limited by the call stack.
void write_text_area(const AreaTree& tree, AreaId id, std::string& out);
void write_text_children(const AreaTree& tree, AreaId id, std::string& out);

// Every page in vector order, the final trimming included.
std::string render_text(const AreaTree& tree);

}  // namespace korvo
