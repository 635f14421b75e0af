#pragma once
// The map from element ids to their nodes: one open-addressed table whose
// slots and keys the tree's storage keeps, so that adding an id allocates
// nothing of its own (a doubling leaves the old table in the storage).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/keyed_hash.hpp"
#include "core/memory/arena.hpp"
#include "core/tree/node_id.hpp"

namespace korvo {

class IdMap {
public:
    // Records `node` (an index of a tree: below kMostNodes) for `id` unless
    // the id is there already, keeping the text and the table in `storage`,
    // which must live as long as the map (and be the same on every call).
    // Gives the node recorded for the id and whether it was added now.
    std::pair<NodeId, bool> try_emplace(std::string_view id, NodeId node, Arena& storage);

    // The node recorded for `id`, if any.
    std::optional<NodeId> find(std::string_view id) const;
    // The node recorded for `id`; std::out_of_range when there is none.
    NodeId at(std::string_view id) const;
    std::size_t count(std::string_view id) const { return find(id) ? 1 : 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The recorded ids with their nodes, in no particular order.
    class Iterator {
    public:
        Iterator(const IdMap* map, std::size_t slot) : map_(map), slot_(slot) { skip(); }
        std::pair<std::string_view, NodeId> operator*() const;
        Iterator& operator++() {
            ++slot_;
            skip();
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.slot_ == b.slot_; }

    private:
        void skip() {
            while (slot_ < map_->capacity_ && map_->slots_[slot_].key == nullptr) ++slot_;
        }
        const IdMap* map_;
        std::size_t slot_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, capacity_); }

    IdMap() = default;
    IdMap(IdMap&& other) noexcept
        : hash_(other.hash_), slots_(std::exchange(other.slots_, nullptr)),
          capacity_(std::exchange(other.capacity_, 0)), size_(std::exchange(other.size_, 0)) {}
    IdMap& operator=(IdMap&& other) noexcept {
        hash_ = other.hash_;
        slots_ = std::exchange(other.slots_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

private:
    struct Slot {
        const void* key = nullptr;  // a kept text (keep_text); null: empty
        std::uint32_t tag = 0;      // the high bits of the key's hash
        std::uint32_t node = 0;     // below kMostNodes
    };
    std::size_t slot_of(std::string_view id, std::uint64_t hash) const;
    void grow(Arena& storage);

    KeyedStringHash hash_;
    Slot* slots_ = nullptr;  // a power of two of them, at most half full
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace korvo
