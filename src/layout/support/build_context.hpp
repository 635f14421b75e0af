#pragma once
// What every builder of one layout call shares: the tree it reads, the area
// tree it fills, the id registry and the memo of element styles.
#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/support/style_memo.hpp"

namespace korvo {

struct BuildContext {
    const FoTree& tree;
    AreaTree& areas;
    IdRegistry& registry;
    StyleMemo& styles;

    // The interned traits of an element's list.
    StyleId style_of(const PropertyList* list) { return styles.style_of(areas, list); }
};

}  // namespace korvo
