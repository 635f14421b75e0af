#pragma once
// Page numbers of the element ids met during one layout call, and the
// page-number citations that wait for them until the whole tree is laid out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyed_hash.hpp"
#include "core/memory/arena.hpp"
#include "core/tree/fo_tree.hpp"
#include "layout/area/area_tree.hpp"

namespace korvo {

struct PendingCitation {
    AreaId area = 0;     // the text area that shows the citation
    std::string ref_id;  // the id it cites
};

// The registered ids, each to the page and area of its latest
// registration: an open-addressed table that allocates only when it grows.
// The table keeps its own copy of each id: a tree read element by element
// releases its nodes while the registry lives on.
class IdIndex {
public:
    struct Entry {
        std::uint64_t page = 0;
        AreaId area = 0;
    };
    void set(std::string_view id, Entry entry);
    const Entry* find(std::string_view id) const;
    std::size_t size() const { return count_; }
    // Room for `count` ids without growing.
    void reserve(std::size_t count);
    bool empty() const { return count_ == 0; }

private:
    struct Slot {
        std::string_view id;
        Entry entry;
        std::uint64_t tag = 0;  // 0: free; otherwise the id's hash, marked
    };
    void grow();
    void rebuild(std::size_t slot_count);

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    Arena keys_;
    KeyedStringHash hash_;
};

struct IdRegistry {
    std::vector<PendingCitation> pending_citations;
    IdIndex ids;
    std::uint64_t page_number = 1;

    std::optional<std::uint64_t> page_of(std::string_view id) const {
        const IdIndex::Entry* e = ids.find(id);
        return e ? std::optional<std::uint64_t>(e->page) : std::nullopt;
    }
    std::optional<AreaId> area_of(std::string_view id) const {
        const IdIndex::Entry* e = ids.find(id);
        return e ? std::optional<AreaId>(e->area) : std::nullopt;
    }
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
