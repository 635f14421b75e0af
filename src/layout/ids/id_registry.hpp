#pragma once
// Page numbers of the element ids met during one layout call, and the
// page-number citations that wait for them until the whole tree is laid out.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/area/area_tree.hpp"
#include "core/keyed_hash.hpp"
#include "core/tree/arena.hpp"

namespace korvo {

struct PendingCitation {
    AreaId area = 0;     // the text area that shows the citation
    std::string ref_id;  // the id it cites
};

struct IdRegistry {
    std::vector<PendingCitation> pending_citations;
    std::unordered_map<std::string, std::uint64_t, KeyedStringHash, std::equal_to<>> page_of_id;
    std::unordered_map<std::string, AreaId, KeyedStringHash, std::equal_to<>> area_of_id;
    std::uint64_t page_number = 1;
};

// Records the current page for `id`; a later registration replaces it.
void register_id(IdRegistry& registry, std::string_view id, AreaId area);

// Gives every pending citation whose area exists the cited page number in
// decimal, or "??" for an id that nothing registered.
void resolve_citations(const IdRegistry& registry, AreaTree& tree);

// The one refusal of every layout builder given a node identifier outside
// the tree: "Node Node(7) not found".
ConversionError node_not_found(NodeId node);

}  // namespace korvo
