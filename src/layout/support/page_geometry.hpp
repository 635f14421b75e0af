#pragma once
// The page size and the five region rectangles of a page-sequence's page,
// and the memo that keeps them for the whole layout.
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

}  // namespace korvo
