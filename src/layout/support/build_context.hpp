#pragma once
// What every builder of one layout call shares: the tree it reads, the area
// tree it fills, the id registry and the font-size memo.
#include "core/tree/arena.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/traits/font_size.hpp"

namespace korvo {

struct BuildContext {
    const FoTree& tree;
    AreaTree& areas;
    IdRegistry& registry;
    FontSizeMemo* memo = nullptr;
};

}  // namespace korvo
