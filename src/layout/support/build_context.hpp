#pragma once
// What every builder of one layout call shares: the tree it reads, the area
// tree it fills, the id registry and the memo of element styles.
#include <optional>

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

namespace detail {
// Held before the context it may serve, so that it is built first.
struct SpareStyleMemo {
    std::optional<StyleMemo> spare;
};
}  // namespace detail

// The context of an entry point that takes its parts one by one (tests and
// callers outside layout): the caller's memo, or one of the call's own when
// the caller passes none.
struct EntryContext : private detail::SpareStyleMemo, BuildContext {
    EntryContext(const FoTree& tree, AreaTree& areas, IdRegistry& registry, StyleMemo* styles)
        : BuildContext{tree, areas, registry, styles ? *styles : spare.emplace()} {}
    // The context refers to the spare memo.
    EntryContext(const EntryContext&) = delete;
    EntryContext& operator=(const EntryContext&) = delete;
};

}  // namespace korvo
