/*
 * Implements IdMap as an open-addressed table with linear probing: the hash picks the start slot,
 * and each slot holds the kept key text, the hash's high 32 bits as a tag, and the node.
 * try_emplace grows the table before inserting so it stays at most half full, which lets slot_of
 * always end its probe.
 */
#include "core/tree/id_map.hpp"

#include <memory>
#include <stdexcept>

#include "core/tree/optional_text.hpp"

namespace korvo {

std::size_t IdMap::slot_of(std::string_view id, std::uint64_t hash) const {
    const std::size_t mask = capacity_ - 1;
    // Comparing the tag first skips most text comparisons against keys that share only the hash's
    // low bits.
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // With 16 slots the mask is 15, so the start slot is the hash's low four bits.
    std::size_t i = hash & mask;
    // The table is never full, so the probe ends at the key or an empty slot.
    while (slots_[i].key != nullptr && (slots_[i].tag != tag || kept_text(slots_[i].key) != id)) i = (i + 1) & mask;
    return i;
}

void IdMap::grow(Arena& storage) {
    const Slot* old = slots_;
    const std::size_t old_capacity = capacity_;
    // Doubling from 16 keeps the capacity a power of two so the mask works; the old array stays in
    // the arena until the arena is released.
    capacity_ = old_capacity == 0 ? 16 : 2 * old_capacity;
    slots_ = storage.allocate_array<Slot>(capacity_);
    std::uninitialized_value_construct_n(slots_, capacity_);
    const std::size_t mask = capacity_ - 1;
    for (std::size_t k = 0; k < old_capacity; ++k) {
        const Slot& s = old[k];
        if (s.key == nullptr) continue;
        // Keys in the old table are already distinct, so re-inserting needs only an empty slot and
        // no equality test.
        std::size_t i = hash_(kept_text(s.key)) & mask;
        while (slots_[i].key != nullptr) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

std::pair<NodeId, bool> IdMap::try_emplace(std::string_view id, NodeId node, Arena& storage) {
    if (node > kMostNodes) throw std::length_error("node index beyond the largest tree");
    // With capacity 16, eight ids fit; the ninth gives 2 * 9 = 18 > 16 and doubles the table to 32
    // first. An empty map grows to 16 on its first insert.
    if (2 * (size_ + 1) > capacity_) grow(storage);
    const std::uint64_t hash = hash_(id);
    Slot& s = slots_[slot_of(id, hash)];
    // A key already present returns its first node, and nothing is copied.
    if (s.key != nullptr) return {s.node, false};
    s.key = keep_text(storage, id);
    s.tag = static_cast<std::uint32_t>(hash >> 32);
    s.node = static_cast<std::uint32_t>(node);
    ++size_;
    return {node, true};
}

std::optional<NodeId> IdMap::find(std::string_view id) const {
    if (capacity_ == 0) return std::nullopt;
    const Slot& s = slots_[slot_of(id, hash_(id))];
    if (s.key == nullptr) return std::nullopt;
    return s.node;
}

std::pair<std::string_view, NodeId> IdMap::Iterator::operator*() const {
    const Slot& s = map_->slots_[slot_];
    return {kept_text(s.key), s.node};
}

NodeId IdMap::at(std::string_view id) const {
    if (const std::optional<NodeId> node = find(id)) return *node;
    throw std::out_of_range("IdMap::at");
}

}  // namespace korvo
