#pragma once
// The content stream and the link rectangles of one PDF page, drawn from
// the areas below a page area.
#include "layout/area/area_tree.hpp"
#include "render/pdf/model.hpp"
#include "render/pdf/resource_tables.hpp"
#include "types/error.hpp"
#include "types/length.hpp"

namespace korvo {

// Draws every descendant of `parent` (not `parent` itself), depth first in
// sibling order, into `page`: per area its clip, background, borders, rule,
// text or image, then its children. (`origin_x`, `origin_y`) is the absolute
// origin of `parent`; `page_height` the page's height; all millipoints.
// The walk keeps its own stack, so nesting depth costs no call depth. Fails
// only for links that do not form a tree (an area reached twice).
Result<void> write_area_content(const AreaTree& tree, AreaId parent, PdfPage& page, Length origin_x,
                                Length origin_y, Length page_height, const AreaIndexTable& image_index_by_area,
                                const AreaIndexTable& gstate_index_by_area,
                                const FontIndexByFamily& font_index_by_family);

// External for destinations starting "http://", "https://" or "mailto:"
// (case-sensitive), Internal for every other text.
LinkTarget link_target_for(const std::string& destination);

}  // namespace korvo
