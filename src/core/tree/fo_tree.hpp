#pragma once
// The formatting-object tree: every node in one vector, linked by index.
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/keyed_hash.hpp"
#include "core/memory/arena.hpp"
#include "core/tree/chunked_vector.hpp"
#include "core/tree/id_map.hpp"
#include "core/tree/node_data.hpp"
#include "core/tree/node_id.hpp"
#include "core/tree/optional_text.hpp"
#include "types/error.hpp"

namespace korvo {

// "Node(3)".
std::string fmt_node_id(NodeId id);

struct FoNode {
    OptionalNodeId parent;
    OptionalNodeId first_child;
    OptionalNodeId next_sibling;
    // Kept by append_child so that appending a child costs constant time;
    // only a hint: the sibling chain is the truth.
    OptionalNodeId last_child;
    OptionalText id;  // the element's first "id" attribute, kept in the tree's storage
    FoNodeData data;
};

static_assert(std::is_trivially_destructible_v<FoNode>);

// Master names to their simple-page-masters. Keyed: the names are document
// text, and crafted ones must not share a bucket.
using PageMasterIndex = std::unordered_map<std::string_view, NodeId, KeyedStringHash, std::equal_to<>>;

struct FoTree {
    FoTree() = default;
    // `first_block`: the size of the storage's first block (a tree read
    // from a large document starts with a large one).
    explicit FoTree(std::size_t first_block) : storage(first_block) {}
    FoTree(FoTree&& other) noexcept
        : storage(std::move(other.storage)), element_storage(std::move(other.element_storage)),
          nodes(std::move(other.nodes)), language(std::move(other.language)), ids(std::move(other.ids)),
          page_masters(std::move(other.page_masters)) {
        nodes.set_storage(&storage);
    }
    FoTree& operator=(FoTree&& other) noexcept {
        if (this != &other) {
            // The nodes first: their slabs are in the storage.
            nodes = std::move(other.nodes);
            storage = std::move(other.storage);
            element_storage = std::move(other.element_storage);
            nodes.set_storage(&storage);
            language = std::move(other.language);
            ids = std::move(other.ids);
            page_masters = std::move(other.page_masters);
        }
        return *this;
    }

    // Everything the tree holds (nodes, texts, fields, property lists and
    // their values), released with the tree at once.
    Arena storage{std::size_t{64} << 10};
    // A tree read element by element (see parse_fo_document with a sink)
    // keeps what is below each child of the root in storage of that child's
    // own, used again once the child is released.
    std::vector<std::unique_ptr<Arena>> element_storage;
    // In document order of the start tags; a node never moves once added.
    ChunkedVector<FoNode> nodes{&storage};
    std::optional<std::string> language;
    IdMap ids;  // keys kept in `storage`
    // Read trees only: the simple-page-masters of the layout-master-sets
    // under node 0, the first of each master-name (kept in `storage`), so
    // that a page-sequence finds its master at once however long the
    // document. Null for a tree built by hand.
    std::unique_ptr<PageMasterIndex> page_masters;
};

// Appends the node as it is and gives its index.
NodeId add_node(FoTree& tree, FoNode node);

// Makes `child` the last child of `parent`; the child's own first child and
// next sibling stay as they are. "Child node {} does not exist" or "Parent
// node {} does not exist" (the child is checked first).
std::expected<void, std::string> append_child(FoTree& tree, NodeId parent, NodeId child);

// The children in order; empty for a node without children and for an
// index outside the tree.
std::vector<NodeId> children(const FoTree& tree, NodeId node);

// Records the id (copied into the tree's storage) for the node; the
// duplicate-id error (Other) when the id is already recorded, which keeps
// the first node.
Result<void> register_unique_id(FoTree& tree, std::string_view id, NodeId node);

// A text run under `current`, kept only when `current` is a node that holds
// text (block, inline, basic-link, bookmark-title, marker, footnote-body).
void append_text(FoTree& tree, std::optional<NodeId> current, std::string_view text);
// The same with the text kept in `storage` (which must live as long as the node).
void append_text(FoTree& tree, std::optional<NodeId> current, std::string_view text, Arena& storage);

}  // namespace korvo
