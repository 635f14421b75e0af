/*
 * Implements IdIndex as a linear-probing table whose slot count is a power of two and whose load
 * never exceeds three quarters. Beside it are the helpers that record an id's page and later fill
 * in citation text. set grows the table before it probes, so every probe in set or find reaches a
 * free slot and stops.
 */
#include "layout/ids/id_registry.hpp"

#include "types/number_format.hpp"

namespace korvo {

namespace {

// The id's hash with the top bit set, so that a taken slot is never 0. The
// slot index comes from the low bits, which this leaves alone.
std::uint64_t tag_of(std::uint64_t hash) { return hash | (std::uint64_t{1} << 63); }

}  // namespace

void IdIndex::reserve(std::size_t count) {
    // For example, count 100 doubles 64 slots to 128 and then to 256, since 400 > 192 and 400 >
    // 384 but 400 ≤ 768.
    std::size_t slots = slots_.empty() ? 64 : slots_.size();
    while (4 * count > 3 * slots) slots *= 2;
    // The table never shrinks.
    if (slots > slots_.size()) rebuild(slots);
}

void IdIndex::grow() { rebuild(slots_.empty() ? 64 : 2 * slots_.size()); }

void IdIndex::rebuild(std::size_t slot_count) {
    std::vector<Slot> bigger(slot_count);
    // The mask works because the slot count starts at 64 and only doubles.
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& s : slots_) {
        if (s.tag == 0) continue;
        // The tag keeps the hash: growing hashes no id again.
        std::size_t i = s.tag & mask;
        while (bigger[i].tag != 0) i = (i + 1) & mask;
        bigger[i] = s;
    }
    slots_.swap(bigger);
}

void IdIndex::set(std::string_view id, Entry entry) {
    // On an empty table, 4 > 0 forces the first 64 slots. The check runs before the lookup, so
    // updating an existing id can also grow the table.
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();
    const std::uint64_t h = hash_(id);
    const std::uint64_t tag = tag_of(h);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].tag != 0 && !(slots_[i].tag == tag && slots_[i].id == id)) i = (i + 1) & mask;
    if (slots_[i].tag == 0) {
        ++count_;
        // The id is copied into keys_, so the slot outlives the caller's view.
        slots_[i] = Slot{keys_.copy(id), entry, tag};
    } else {
        slots_[i].entry = entry;
    }
}

const IdIndex::Entry* IdIndex::find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t h = hash_(id);
    const std::uint64_t tag = tag_of(h);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask; slots_[i].tag != 0; i = (i + 1) & mask) {
        if (slots_[i].tag == tag && slots_[i].id == id) return &slots_[i].entry;
    }
    return nullptr;
}

void register_id(IdRegistry& registry, std::string_view id, AreaId area) {
    registry.ids.set(id, {registry.page_number, area});
}

void resolve_citations(const IdRegistry& registry, AreaTree& tree) {
    for (const PendingCitation& citation : registry.pending_citations) {
        // Citations whose area index lies past the tree are skipped and keep their content.
        if (citation.area >= tree.areas.size()) continue;
        std::string text;
        if (const auto page = registry.page_of(citation.ref_id)) {
            // Page 12 gives the text "12".
            append_uint(text, *page);
        } else {
            text = "??";
        }
        tree.areas[citation.area].content = tree.text_content(text);
    }
}

ConversionError node_not_found(NodeId node) {
    return ConversionError::other("Node " + fmt_node_id(node) + " not found");
}

}  // namespace korvo
