#pragma once
// The page size and the five region rectangles of a page-sequence's page.
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "types/length.hpp"

namespace korvo {

struct PageGeometry {
    Rect before;
    Rect after;
    Rect start;
    Rect end;
    Rect body;
    Length page_width = 0;
    Length page_height = 0;
    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

// The geometries resolved so far, by master, for one default page size: a
// master with many children is read once, not once per page-sequence. The
// masters must stay in the tree while the memo is used (a layout-master-set
// is never released).
struct PageGeometryMemo {
    Length default_width = 0;
    Length default_height = 0;
    std::unordered_map<NodeId, PageGeometry> by_master;
};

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
