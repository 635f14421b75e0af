#pragma once
// The map from element ids to their nodes: one open-addressed table whose
// keys are views of texts that the tree's storage keeps, so that adding an
// id allocates nothing but the occasional doubling of the table.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/keyed_hash.hpp"
#include "core/memory/arena.hpp"
#include "core/tree/node_id.hpp"

namespace korvo {

class IdMap {
public:
    // Records `node` for `id` (keeping a copy of the text in `storage`,
    // which must live as long as the map) unless the id is there already.
    // Gives the node recorded for the id and whether it was added now.
    std::pair<NodeId, bool> try_emplace(std::string_view id, NodeId node, Arena& storage);

    // The node recorded for `id`, or null.
    const NodeId* find(std::string_view id) const;
    // The node recorded for `id`; std::out_of_range when there is none.
    NodeId at(std::string_view id) const;
    std::size_t count(std::string_view id) const { return find(id) != nullptr ? 1 : 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    struct Slot {
        const char* key = nullptr;  // null: empty
        std::size_t key_size = 0;
        NodeId node = 0;
    };
    std::size_t slot_of(std::string_view id) const;
    void grow();

    KeyedStringHash hash_;
    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
};

}  // namespace korvo
