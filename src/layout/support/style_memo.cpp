/*
 * Maps each property list to a situation number and hangs per-situation results off that number:
 * interned traits, a block setup and colour-only styles. A situation is found by interning the
 * list's specified values together with the situation above it. situation_of climbs the parent
 * chain only as far as the nearest list already remembered, interns on the way back down, and
 * records parents in an address-keyed table that forget_lists empties by starting a new
 * generation. Entries keep arena copies of their values, so a situation outlives the lists that
 * produced it. Derived styles are cached by original style and change key.
 */
#include "layout/support/style_memo.hpp"

#include <algorithm>
#include <bit>

#include "layout/support/empty_map.hpp"
#include "layout/traits/traits_from_properties.hpp"

namespace korvo {
namespace {

// Entry 0 is the situation of no list at all, entry 1 the one above every
// list without a parent.
constexpr StyleMemo::Situation kNoList = 0;
// Only ever passed as the situation above; interned situations start at 2, since the index never
// holds entries 0 or 1.
constexpr StyleMemo::Situation kTop = 1;

// One word for an entry whose value fits beside its id and kind, and the
// text's hash for a string.
void hash_entry(HashMixer& m, const PropertyList::Entry& e) {
    using K = PropertyValue::Kind;
    const PropertyValue& v = e.value;
    // The id sits in the low bits and the kind from bit 16. The payload is shifted 24 bits above
    // both, so a 32-bit colour or length ends up in bits 24 to 55.
    const std::uint64_t head = static_cast<std::uint64_t>(e.id) | (static_cast<std::uint64_t>(v.kind()) << 16);
    std::uint64_t payload = 0;
    switch (v.kind()) {
        case K::Length: payload = static_cast<std::uint32_t>(v.length()); break;
        case K::Color: {
            const Color c = v.color();
            payload = (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a;
            break;
        }
        case K::Enum: payload = v.enum_code(); break;
        case K::Integer: payload = static_cast<std::uint32_t>(v.integer()); break;
        case K::Boolean: payload = v.boolean() ? 1 : 0; break;
        case K::RelativeFontSize: payload = static_cast<std::uint64_t>(v.font_size_keyword()); break;
        case K::String:
            m.add(head);
            m.add_bytes(v.text().data(), v.text().size());
            return;
        case K::Percentage:
            m.add(head);
            // Adding 0.0 turns -0.0 into +0.0, so two percentages or numbers that compare equal
            // also hash to the same bits.
            m.add(std::bit_cast<std::uint64_t>(v.percentage() + 0.0));
            return;
        case K::Number:
            m.add(head);
            m.add(std::bit_cast<std::uint64_t>(v.number() + 0.0));
            return;
        default:
            // Gradients, lists, pairs and expressions: the kind alone; the
            // comparison decides.
            break;
    }
    m.add(head | (payload << 24));
}

// Order-sensitive: the same values in another order make a different situation, which gives a
// second entry with equal results.
bool same_values(std::span<const PropertyList::Entry> a, std::span<const PropertyList::Entry> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || !(a[i].value == b[i].value)) return false;
    }
    return true;
}

// Drops the low four bits of the address and multiplies; callers mask the product down to their
// power-of-two table size.
std::uint64_t address_hash(const PropertyList* list) {
    const auto v = reinterpret_cast<std::uintptr_t>(list);
    return (v >> 4) * 0x9E3779B97F4A7C15ULL;
}

}  // namespace

// Entry 0 gets the unset style up front, so style_of on a null list never calls
// traits_from_properties on it. Entry 1 keeps kNotYet and is only ever used as an `above`.
StyleMemo::StyleMemo() {
    entries_.resize(2);
    entries_[kNoList].style = kUnsetStyle;
}

StyleMemo::Situation StyleMemo::intern(Situation above, const PropertyList& list) {
    const std::span<const PropertyList::Entry> values = list.specified_values();
    HashMixer m;
    // Mixing in the parent situation keeps equal lists under different parents apart.
    m.add(above);
    for (const PropertyList::Entry& e : values) hash_entry(m, e);
    const std::uint64_t h = m.value();

    // Keeps the index at most half full, so the probe below always ends at a free slot. It starts
    // at 64 slots on the first call, when entries_ already holds 2, and doubles after that,
    // staying a power of two for the mask. With 64 slots it grows once entries_ reaches 32.
    if (2 * entries_.size() >= index_.size()) {
        std::vector<std::uint32_t> bigger(index_.empty() ? 64 : 2 * index_.size(), 0);
        const std::size_t mask = bigger.size() - 1;
        // Rebuilds from entry 2 on, storing entry + 1 so that 0 still marks a free slot.
        for (std::size_t e = 2; e < entries_.size(); ++e) {
            std::size_t i = entries_[e].hash & mask;
            while (bigger[i] != 0) i = (i + 1) & mask;
            bigger[i] = static_cast<std::uint32_t>(e + 1);
        }
        index_.swap(bigger);
    }
    const std::size_t mask = index_.size() - 1;
    std::size_t i = h & mask;
    for (; index_[i] != 0; i = (i + 1) & mask) {
        const Entry& e = entries_[index_[i] - 1];
        // The hash, the parent situation and every value must all agree; an equal hash alone
        // decides nothing.
        if (e.hash == h && e.above == above && same_values(e.values, values)) return index_[i] - 1;
    }
    Entry fresh;
    fresh.above = above;
    fresh.hash = h;
    if (!values.empty()) {
        // Values are copied into the arena through kept_in, so whatever they refer to lives as
        // long as the memo rather than the list.
        auto* kept = values_.allocate_array<PropertyList::Entry>(values.size());
        for (std::size_t k = 0; k < values.size(); ++k) {
            ::new (kept + k) PropertyList::Entry{values[k].value.kept_in(values_), values[k].id};
        }
        fresh.values = {kept, values.size()};
    }
    entries_.push_back(fresh);
    // entries_.size() after the push is the new entry's index + 1, which is the index's encoding.
    index_[i] = static_cast<std::uint32_t>(entries_.size());
    return static_cast<Situation>(entries_.size() - 1);
}

std::optional<StyleMemo::Situation> StyleMemo::find_known(const PropertyList* list) const {
    if (known_.empty()) return std::nullopt;
    const std::size_t mask = known_.size() - 1;
    // A slot from an older generation counts as free and stops the probe, just as an empty one
    // does.
    for (std::size_t i = address_hash(list) & mask; taken(known_[i]); i = (i + 1) & mask) {
        if (known_[i].list == list) return known_[i].situation;
    }
    return std::nullopt;
}

void StyleMemo::remember(const PropertyList* list, Situation s) {
    // Grows before the table would pass half full, starting at 256 slots. Only current-generation
    // slots are carried over, so the rebuild also sheds forgotten lists.
    if (2 * (known_count_ + 1) > known_.size()) {
        std::vector<Known> bigger(known_.empty() ? 256 : 2 * known_.size());
        const std::size_t mask = bigger.size() - 1;
        for (const Known& k : known_) {
            if (!taken(k)) continue;
            std::size_t i = address_hash(k.list) & mask;
            while (taken(bigger[i])) i = (i + 1) & mask;
            bigger[i] = k;
        }
        known_.swap(bigger);
    }
    const std::size_t mask = known_.size() - 1;
    std::size_t i = address_hash(list) & mask;
    while (taken(known_[i]) && known_[i].list != list) i = (i + 1) & mask;
    // Only a new list adds to the count; rewriting a list's own slot does not.
    if (!taken(known_[i])) ++known_count_;
    known_[i] = Known{list, s, generation_};
}

void StyleMemo::forget_lists() {
    if (++generation_ == 0) {
        // After 2^32 generations the oldest stamps would count again.
        std::fill(known_.begin(), known_.end(), Known{});
        generation_ = 1;
    }
    known_count_ = 0;
    // A list released later could be replaced by another at the same address, which would
    // otherwise be handed this cached situation.
    last_list_ = nullptr;
    empty_map(font_sizes_.resolved);
    empty_map(texts_.by_address);
}

StyleMemo::Situation StyleMemo::situation_of(const PropertyList* list) {
    if (!list) return kNoList;
    if (list == last_list_) return last_situation_;
    // Climb to the nearest list whose situation is known, then intern the
    // situations on the way back down. Lists met as parents are remembered,
    // so every list is climbed through once.
    climb_.clear();
    Situation above = kTop;
    for (const PropertyList* l = list; l; l = l->parent()) {
        // The asked list itself is never remembered, only its parents, so it is not looked up
        // here; a repeat request for it is caught by last_list_ instead.
        if (l != list) {
            if (auto known = find_known(l)) {
                above = *known;
                break;
            }
        }
        climb_.push_back(l);
    }
    // Walks climb_ from the topmost unknown list down. For a list L under a parentless P, neither
    // known, climb_ is [L, P]: P is interned under kTop and remembered, then L is interned under
    // P's situation and returned.
    for (std::size_t i = climb_.size(); i-- > 0;) {
        above = intern(above, *climb_[i]);
        if (i > 0) remember(climb_[i], above);
    }
    last_list_ = list;
    last_situation_ = above;
    return above;
}

StyleId StyleMemo::style_of(AreaTree& areas, const PropertyList* list) {
    const Situation s = situation_of(list);
    // Computed from the first list asked in this situation and reused for every later one. A null
    // list never reaches this call, since entry 0 already holds a style.
    if (entries_[s].style == kNotYet) entries_[s].style = areas.intern(traits_from_properties(*list, &font_sizes_, &texts_));
    return entries_[s].style;
}

const BlockSetup* StyleMemo::block_setup(Situation s) const {
    // The pointer is into setups_, so it holds only until the next remember_block_setup appends.
    return entries_[s].setup != kNotYet ? &setups_[entries_[s].setup] : nullptr;
}

void StyleMemo::remember_block_setup(Situation s, const BlockSetup& setup) {
    entries_[s].setup = static_cast<std::uint32_t>(setups_.size());
    setups_.push_back(setup);
}

StyleId StyleMemo::colors_of(AreaTree& areas, const PropertyList* list, Colors which) {
    // `which` is 1 to 3 and fills the low two bits, so situation 5 with Both gives key 23.
    const std::uint64_t key = (std::uint64_t{situation_of(list)} << 2) | static_cast<std::uint8_t>(which);
    if (auto it = colors_.find(key); it != colors_.end()) return it->second;
    const Traits& own = areas.style(style_of(areas, list));
    Traits t;
    // Both copies both fields; every other trait stays unset.
    if (which != Colors::Background) t.color = own.color;
    if (which != Colors::Color) t.background_color = own.background_color;
    const StyleId id = areas.intern(t);
    colors_.emplace(key, id);
    return id;
}

template <class Change>
StyleId StyleMemo::derive(AreaTree& areas, StyleId style, std::uint64_t change_key, Change change) {
    const DerivedKey key{style, change_key};
    // Cached by original style and change key, so each distinct change is interned once per style.
    if (auto it = derived_.find(key); it != derived_.end()) return it->second;
    Traits t = areas.style(style);
    change(t);
    const StyleId id = areas.intern(t);
    derived_.emplace(key, id);
    return id;
}

StyleId StyleMemo::with_text_align(AreaTree& areas, StyleId style, TextAlign align) {
    if (areas.style(style).text_align == align) return style;
    // Text-align keys carry bit 40, which colour keys never reach, so the two kinds of change
    // never share a cache entry.
    return derive(areas, style, (std::uint64_t{1} << 40) | code_of(align), [&](Traits& t) { t.text_align = align; });
}

StyleId StyleMemo::with_color(AreaTree& areas, StyleId style, std::optional<Color> color) {
    if (areas.style(style).color == color) return style;
    std::uint64_t change = 0;
    // No colour gives key 0, while any colour sets bit 32, so removing a colour never collides
    // with a colour whose channels are all 0.
    if (color) {
        change = (std::uint64_t{1} << 32) | (std::uint64_t{color->r} << 24) | (std::uint64_t{color->g} << 16) |
                 (std::uint64_t{color->b} << 8) | color->a;
    }
    return derive(areas, style, change, [&](Traits& t) { t.color = color; });
}

}  // namespace korvo
