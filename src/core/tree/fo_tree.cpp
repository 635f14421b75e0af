/*
 * Builds and reads the formatting-object tree held in FoTree, whose nodes sit in one vector and
 * link by index through parent, first_child, next_sibling and the last_child hint. add_node only
 * stores a node, and append_child then links it under a parent; append_text does both for a text
 * run. children walks the sibling chain back out, and register_unique_id records element ids in
 * the tree's IdMap, reporting a repeat as an error. Ids and text runs are copied into an arena, so
 * the caller's strings need not outlive the call.
 */
#include "core/tree/fo_tree.hpp"

#include <stdexcept>

#include "types/number_format.hpp"

namespace korvo {

std::string fmt_node_id(NodeId id) {
    std::string out = "Node(";
    append_uint(out, id);
    out += ')';
    return out;
}

NodeId add_node(FoTree& tree, FoNode node) {
    // The limit keeps every index storable in OptionalNodeId's 32 bits, and checking before
    // push_back leaves the tree unchanged when this throws.
    if (tree.nodes.size() >= kMostNodes) throw std::length_error("too many nodes for one tree");
    tree.nodes.push_back(std::move(node));
    // After push_back, the new node's index is the size minus one, so the third node added gets 2.
    return tree.nodes.size() - 1;
}

std::expected<void, std::string> append_child(FoTree& tree, NodeId parent, NodeId child) {
    const std::size_t count = tree.nodes.size();
    if (child >= count) {
        std::string message = "Child node ";
        append_uint(message, child);
        message += " does not exist";
        return std::unexpected(std::move(message));
    }
    if (parent >= count) {
        std::string message = "Parent node ";
        append_uint(message, parent);
        message += " does not exist";
        return std::unexpected(std::move(message));
    }
    // Only the child's parent link and the old tail's next_sibling are written, so the child's own
    // children and siblings stay as they were.
    tree.nodes[child].parent = parent;
    FoNode& p = tree.nodes[parent];
    if (!p.first_child) {
        p.first_child = child;
    } else {
        // Start from the remembered last child and follow the chain to its
        // real end (it only moves on when links were set by hand). The walk
        // is bounded so that a chain made circular by hand cannot hang.
        NodeId last = p.last_child && *p.last_child < count ? *p.last_child : *p.first_child;
        for (std::size_t steps = 0; steps < count; ++steps) {
            const OptionalNodeId next = tree.nodes[last].next_sibling;
            // Stopping at an out-of-range link or at the child itself keeps a repeated append from
            // linking the child to itself. For children 1 then 2, appending 2 again starts from
            // the hint 2, finds no next sibling, and writes nothing.
            if (!next || *next >= count || *next == child) break;
            last = *next;
        }
        if (last != child) tree.nodes[last].next_sibling = child;
    }
    p.last_child = child;
    return {};
}

std::vector<NodeId> children(const FoTree& tree, NodeId node) {
    std::vector<NodeId> out;
    const std::size_t count = tree.nodes.size();
    if (node >= count) return out;
    OptionalNodeId next = tree.nodes[node].first_child;
    // The size bound ends a circular sibling chain after count entries instead of looping forever.
    while (next && *next < count && out.size() < count) {
        out.push_back(*next);
        next = tree.nodes[*next].next_sibling;
    }
    return out;
}

Result<void> register_unique_id(FoTree& tree, std::string_view id, NodeId node) {
    // try_emplace copies the id into the tree's storage only when it is new, and throws
    // length_error for a node beyond kMostNodes; on a repeat, `first` is the node that keeps the
    // id.
    const auto [first, added] = tree.ids.try_emplace(id, node, tree.storage);
    if (!added) {
        std::string message = "Duplicate ID '";
        message.append(id);
        message += "': already used by node ";
        append_uint(message, first);
        message += " (attempted reuse at node ";
        append_uint(message, node);
        message += ')';
        return fail_other(std::move(message));
    }
    return {};
}

void append_text(FoTree& tree, std::optional<NodeId> current, std::string_view text) {
    append_text(tree, current, text, tree.storage);
}

void append_text(FoTree& tree, std::optional<NodeId> current, std::string_view text, Arena& storage) {
    // Text with no current node, with an index outside the tree, or under a kind that keeps_text
    // rejects is dropped without an error.
    if (!current || *current >= tree.nodes.size() || !keeps_text(tree.nodes[*current].data.kind)) return;
    FoNode node;
    node.parent = *current;
    node.data.set_text(storage, text);
    // The append_child result can be ignored because `current` was checked to be in range and `id`
    // was just added.
    const NodeId id = add_node(tree, std::move(node));
    (void)append_child(tree, *current, id);
}

}  // namespace korvo
