#include "core/tree/id_map.hpp"

#include <stdexcept>

namespace korvo {

std::size_t IdMap::slot_of(std::string_view id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash_(id) & mask;
    // The table is never full, so the probe ends at the key or an empty slot.
    while (slots_[i].key != nullptr && std::string_view(slots_[i].key, slots_[i].key_size) != id) i = (i + 1) & mask;
    return i;
}

void IdMap::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    for (const Slot& s : old) {
        if (s.key != nullptr) slots_[slot_of(std::string_view(s.key, s.key_size))] = s;
    }
}

std::pair<NodeId, bool> IdMap::try_emplace(std::string_view id, NodeId node, Arena& storage) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    Slot& s = slots_[slot_of(id)];
    if (s.key != nullptr) return {s.node, false};
    const std::string_view kept = storage.copy(id);
    // An empty id still needs a key that tells the slot apart from an empty one.
    s.key = kept.data() != nullptr ? kept.data() : "";
    s.key_size = id.size();
    s.node = node;
    ++size_;
    return {node, true};
}

const NodeId* IdMap::find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[slot_of(id)];
    return s.key != nullptr ? &s.node : nullptr;
}

NodeId IdMap::at(std::string_view id) const {
    if (const NodeId* node = find(id)) return *node;
    throw std::out_of_range("IdMap::at");
}

}  // namespace korvo
