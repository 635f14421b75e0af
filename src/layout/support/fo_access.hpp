#pragma once
// Read-only access to the formatting-object tree for the layout builders:
// node kinds, links, property lists and element fields in one place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/properties/property_list.hpp"
#include "core/tree/fo_tree.hpp"
#include "layout/ids/id_registry.hpp"
#include "types/error.hpp"

namespace korvo::fo {

inline bool exists(const FoTree& tree, NodeId node) { return node < tree.nodes.size(); }

// The node must exist.
inline ElementKind kind(const FoTree& tree, NodeId node) { return tree.nodes[node].data.kind; }
inline const PropertyList* properties(const FoTree& tree, NodeId node) {
    return tree.nodes[node].data.properties.get();
}
inline std::optional<NodeId> first_child(const FoTree& tree, NodeId node) {
    return std::optional<NodeId>(tree.nodes[node].first_child);
}
inline std::optional<NodeId> next_sibling(const FoTree& tree, NodeId node) {
    return std::optional<NodeId>(tree.nodes[node].next_sibling);
}
inline std::optional<NodeId> parent(const FoTree& tree, NodeId node) {
    return std::optional<NodeId>(tree.nodes[node].parent);
}
// The element's id, if it has one.
inline std::optional<std::string_view> id_of(const FoTree& tree, NodeId node) { return tree.nodes[node].id; }

// The text of a text run; empty for elements.
inline std::string_view text_of(const FoTree& tree, NodeId node) { return tree.nodes[node].data.text(); }

// The element fields of type F, or null when the node carries others.
template <class F>
const F* fields(const FoTree& tree, NodeId node) {
    return tree.nodes[node].data.template fields_as<F>();
}

enum class Walk : std::uint8_t { Into, Over, Stop };

// Pre-order walk of the subtree at `start` (which must exist) through the
// parent links, so that no stack grows with the document's depth. `visit`
// says whether to go into the node's children, pass over them, or stop.
template <class Visit>
void walk_subtree(const FoTree& tree, NodeId start, Visit&& visit) {
    NodeId cur = start;
    while (true) {
        const Walk step = visit(cur);
        if (step == Walk::Stop) return;
        if (step == Walk::Into) {
            if (auto c = first_child(tree, cur)) {
                cur = *c;
                continue;
            }
        }
        // Climb to the nearest node that has a following sibling.
        while (true) {
            if (cur == start) return;
            if (auto s = next_sibling(tree, cur)) {
                cur = *s;
                break;
            }
            auto p = parent(tree, cur);
            if (!p) return;
            cur = *p;
        }
    }
}

// "Node Node(7) not found", as a failed result.
inline std::unexpected<ConversionError> node_not_found(NodeId node) { return fail(korvo::node_not_found(node)); }

}  // namespace korvo::fo
