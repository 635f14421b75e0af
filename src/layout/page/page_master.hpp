#pragma once
// Placing a page-sequence's page: its size and region rectangles from its
// simple-page-master.
#include <optional>
#include <string_view>

#include "core/tree/fo_tree.hpp"
#include "layout/support/page_geometry.hpp"
#include "types/length.hpp"

namespace korvo {

// Finds the simple-page-master named `master_reference` among the
// layout-master-sets under node 0 (nothing else is consulted) and places the
// regions from its margins, the region extents and the region-body's margins.
// Without a master the page has the default size, zero-sized edge regions
// and a body inset by 1 in on every side. Never fails.
PageGeometry resolve_page_master(Length default_width, Length default_height, const FoTree& tree,
                                 std::string_view master_reference, PageGeometryMemo* memo = nullptr);

// The simple-page-master that resolve_page_master places: the first one
// named `master_reference` in document order.
std::optional<NodeId> find_page_master(const FoTree& tree, std::string_view master_reference);

}  // namespace korvo
