#include "core/properties/property_list.hpp"

#include <algorithm>
#include <bitset>
#include <new>
#include <string>
#include <vector>

#include "types/number_format.hpp"

namespace korvo {

struct PropertyList::Layer {
    const Layer* below;        // the next older layer, or null
    std::uint64_t all_bits;    // id bits of this layer and every layer below
    std::uint64_t own_bits;    // id bits of this layer
    std::uint32_t depth;       // layers below this one
    std::uint32_t count;
    // The layer's answers, sorted by id, follow it in memory.
    const Cached* entries() const { return reinterpret_cast<const Cached*>(this + 1); }

    // The value for `id` in this layer or below, or null.
    const PropertyValue* find(PropertyId id, std::uint64_t bit) const {
        if ((all_bits & bit) == 0) return nullptr;
        for (const Layer* l = this; l != nullptr; l = l->below) {
            if ((l->own_bits & bit) == 0) continue;
            const Cached* begin = l->entries();
            const Cached* end = begin + l->count;
            const Cached* c =
                std::lower_bound(begin, end, id, [](const Cached& e, PropertyId key) { return e.id < key; });
            if (c != end && c->id == id) return c->value;
        }
        return nullptr;
    }

    // One layer, in `storage`, that answers as the whole chain from `chain` down.
    static const Layer* merged(const Layer* chain, Arena& storage);
};
struct PropertyList::Lazy {
    Cached* entries = nullptr;  // sorted by id
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
    std::uint64_t bits = 0;     // bit (id mod 64) of every id in `entries`
};

namespace {

// A chain of layers is merged into one before it grows longer than this,
// so that a question visits a bounded number of layers whatever the depth
// of the tree.
constexpr std::uint32_t kMostLayers = 8;

std::uint64_t id_bit(PropertyId id) { return std::uint64_t{1} << (static_cast<unsigned>(id) & 63U); }

// The initial value of every id, made once: answers point at it.
const PropertyValue& shared_initial_value(PropertyId id) {
    static const std::vector<PropertyValue> table = [] {
        std::vector<PropertyValue> t;
        t.reserve(kPropertyCount + 1);
        for (std::size_t i = 0; i <= kPropertyCount; ++i) t.push_back(initial_value(static_cast<PropertyId>(i)));
        return t;
    }();
    return table[static_cast<std::size_t>(id)];
}

}  // namespace

Arena& PropertyList::storage() const {
    if (arena_ == nullptr) {
        arena_ = new Arena(256);
        owns_arena_ = true;
    }
    return *arena_;
}

std::size_t PropertyList::index_of(PropertyId id) const {
    if ((specified_bits_ & id_bit(id)) == 0) return count_;
    const Entry* it = std::lower_bound(values_, values_ + count_, id,
                                       [](const Entry& e, PropertyId key) { return e.id < key; });
    return it != values_ + count_ && it->id == id ? static_cast<std::size_t>(it - values_) : count_;
}

const PropertyValue* PropertyList::specified(PropertyId id) const {
    const std::size_t i = index_of(id);
    return i < count_ ? &values_[i].value : nullptr;
}

void PropertyList::relocate(std::size_t capacity) {
    // No list holds more than one value per id.
    if (capacity > kPropertyCount) capacity = kPropertyCount;
    if (capacity < count_) capacity = count_;
    Entry* moved = storage().allocate_array<Entry>(capacity);
    for (std::size_t i = 0; i < count_; ++i) ::new (moved + i) Entry{values_[i].value.view(), values_[i].id};
    values_ = moved;
    capacity_ = static_cast<std::uint16_t>(capacity);
    lent_ = false;
}

void PropertyList::reserve(std::size_t n) {
    if (n > capacity_) relocate(n);
}

void PropertyList::unseal() {
    // The lists below keep the answers they were given from this list's
    // values as they are now.
    sealed_ = false;
    lent_ = true;
    inherited_ = nullptr;
    extra_ = nullptr;
}

void PropertyList::set(PropertyId id, const PropertyValue& value) {
    if (!is_valid_property_id(id)) return;
    if (sealed_) unseal();
    PropertyValue kept = value.kept_in(storage());
    if (!lent_ && extra_ == nullptr && count_ < capacity_ && (count_ == 0 || values_[count_ - 1].id < id)) {
        // The common case while a list is filled: a new id after the others.
        ::new (values_ + count_) Entry{std::move(kept), id};
        ++count_;
        specified_bits_ |= id_bit(id);
        return;
    }
    std::size_t at = std::lower_bound(values_, values_ + count_, id,
                                      [](const Entry& e, PropertyId key) { return e.id < key; }) -
                     values_;
    const bool present = at < count_ && values_[at].id == id;
    if (lent_ || (!present && count_ == capacity_)) {
        relocate(present ? capacity_ : std::max<std::size_t>(count_ + 1, 2 * std::size_t{capacity_}));
    }
    if (present) {
        values_[at].value = std::move(kept);
    } else {
        ::new (values_ + count_) Entry{PropertyValue::automatic(), PropertyId::None};
        for (std::size_t i = count_; i > at; --i) values_[i] = Entry{std::move(values_[i - 1].value), values_[i - 1].id};
        values_[at] = Entry{std::move(kept), id};
        ++count_;
    }
    specified_bits_ |= id_bit(id);
    if (Lazy* z = lazy(); z != nullptr) {
        Cached* end = z->entries + z->count;
        Cached* c = std::lower_bound(z->entries, end, id, [](const Cached& e, PropertyId key) { return e.id < key; });
        if (c != end && c->id == id) {
            std::move(c + 1, end, c);
            --z->count;
        }
    }
}

Result<PropertyValue> PropertyList::get(PropertyId id) const {
    if (const PropertyValue* value = resolve(id)) return *value;
    std::string name = "PropertyId(";
    append_uint(name, static_cast<std::uint16_t>(id));
    name += ')';
    return fail(ConversionError{err::UnknownProperty{std::move(name)}});
}

const PropertyValue* PropertyList::resolve(PropertyId id) const {
    if (!is_valid_property_id(id)) return nullptr;
    if (!sealed_) return resolve_unsealed(id);
    const std::uint64_t bit = id_bit(id);
    const bool inherited = is_inherited(id);
    if ((specified_bits_ & bit) != 0) {
        const std::size_t i = index_of(id);
        if (i < count_) {
            const PropertyValue& own = values_[i].value;
            if (!own.is(PropertyValue::Kind::Inherit)) return &own;
            if (!inherited) {
                const PropertyValue* const* answers = inherit_answers();
                return answers != nullptr ? answers[i] : &shared_initial_value(id);
            }
        }
    }
    if (inherited && inherited_ != nullptr) {
        if (const PropertyValue* above = inherited_->find(id, bit)) return above;
    }
    return &shared_initial_value(id);
}

const PropertyList::Layer* PropertyList::Layer::merged(const Layer* chain, Arena& storage) {
    // The newest value of each id, found walking down from the top.
    std::bitset<kPropertyCount + 1> seen;
    const PropertyValue* newest[kPropertyCount + 1];
    std::uint64_t bits = 0;
    for (const Layer* l = chain; l != nullptr; l = l->below) {
        const Cached* from = l->entries();
        for (std::uint32_t i = 0; i < l->count; ++i) {
            const auto k = static_cast<std::size_t>(from[i].id);
            if (seen.test(k)) continue;
            seen.set(k);
            newest[k] = from[i].value;
            bits |= id_bit(from[i].id);
        }
    }
    // Sized by the distinct ids, however many layers repeat them.
    const std::size_t n = seen.count();
    static_assert(sizeof(Layer) % alignof(Cached) == 0);
    void* at = storage.allocate(sizeof(Layer) + n * sizeof(Cached), alignof(Layer));
    Layer* layer = ::new (at) Layer{nullptr, bits, bits, 0, static_cast<std::uint32_t>(n)};
    Cached* entries = reinterpret_cast<Cached*>(layer + 1);
    std::size_t filled = 0;
    for (std::size_t k = 1; filled < n; ++k) {
        if (seen.test(k)) entries[filled++] = Cached{static_cast<PropertyId>(k), newest[k]};
    }
    return layer;
}

const PropertyList::Layer* PropertyList::layers_for_children() const {
    const Layer* chain = inherited_;
    if (chain == nullptr || chain->depth + 1 < kMostLayers) return chain;
    // Merged once, in the outermost list that holds this chain, and handed
    // to every list on the way down: its other children (siblings of this
    // list's, or of the lists between) find it merged already instead of
    // each merging a copy of their own.
    const PropertyList* top = this;
    while (top->parent_ != nullptr && top->parent_->inherited_ == chain) top = top->parent_;
    const Layer* merged = Layer::merged(chain, top->storage());
    for (const PropertyList* l = this;; l = l->parent_) {
        l->inherited_ = merged;
        if (l == top) break;
    }
    return merged;
}

void PropertyList::seal() {
    if (sealed_ || (parent_ != nullptr && !parent_->sealed_) || extra_ != nullptr) return;

    // This list's own answers for inherited properties.
    std::size_t own = 0;
    std::uint64_t own_bits = 0;
    bool inherits_other = false;
    for (std::size_t i = 0; i < count_; ++i) {
        const bool keyword = values_[i].value.is(PropertyValue::Kind::Inherit);
        if (is_inherited(values_[i].id)) {
            if (!keyword) {
                ++own;
                own_bits |= id_bit(values_[i].id);
            }
        } else if (keyword) {
            inherits_other = true;
        }
    }

    if (inherits_other) {
        // "inherit" on a property that is not inherited: the parent's answer,
        // found now while the parent answers at once.
        auto** answers = storage().allocate_array<const PropertyValue*>(count_);
        for (std::size_t i = 0; i < count_; ++i) {
            const PropertyId id = values_[i].id;
            answers[i] = parent_ != nullptr ? parent_->resolve(id) : &shared_initial_value(id);
        }
        extra_ = answers;
    }

    if (own == 0) {
        inherited_ = parent_ != nullptr ? parent_->inherited_ : nullptr;
    } else {
        // This list's values over the chain of the lists above, which is
        // kept short (see layers_for_children).
        const Layer* below = parent_ != nullptr ? parent_->layers_for_children() : nullptr;
        static_assert(sizeof(Layer) % alignof(Cached) == 0);
        void* at = storage().allocate(sizeof(Layer) + own * sizeof(Cached), alignof(Layer));
        Layer* layer = ::new (at) Layer{below, own_bits | (below != nullptr ? below->all_bits : 0), own_bits,
                                        below != nullptr ? below->depth + 1 : 0U, static_cast<std::uint32_t>(own)};
        Cached* entries = reinterpret_cast<Cached*>(layer + 1);
        std::size_t n = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const PropertyId id = values_[i].id;
            if (!is_inherited(id) || values_[i].value.is(PropertyValue::Kind::Inherit)) continue;
            entries[n++] = Cached{id, &values_[i].value};
        }
        inherited_ = layer;
    }
    sealed_ = true;
}

void PropertyList::remember(PropertyId id, const PropertyValue* value) const {
    Arena& a = storage();
    if (extra_ == nullptr) extra_ = a.make<Lazy>();
    Lazy& z = *lazy();
    if (z.count == z.capacity) {
        // Old arrays stay in the arena; nothing points into them.
        const std::uint32_t capacity = z.capacity == 0 ? 8 : 2 * z.capacity;
        Cached* grown = a.allocate_array<Cached>(capacity);
        std::copy(z.entries, z.entries + z.count, grown);
        z.entries = grown;
        z.capacity = capacity;
    }
    Cached* end = z.entries + z.count;
    Cached* at = std::lower_bound(z.entries, end, id, [](const Cached& e, PropertyId key) { return e.id < key; });
    std::move_backward(at, end, end + 1);
    *at = Cached{id, value};
    ++z.count;
    z.bits |= id_bit(id);
}

const PropertyValue* PropertyList::resolve_unsealed(PropertyId id) const {
    const bool inherited = is_inherited(id);
    const std::uint64_t bit = id_bit(id);

    // Climb, without recursion, to the list that answers: a sealed one,
    // one with a cached or specified value, or one that falls back to the
    // initial value.
    const PropertyList* answering = this;
    const PropertyValue* found = nullptr;
    bool specified_there = false;
    while (true) {
        if (answering->sealed_) {
            found = answering->resolve(id);
            break;
        }
        if (const Lazy* z = answering->lazy(); z != nullptr && (z->bits & bit) != 0) {
            const Cached* begin = z->entries;
            const Cached* end = begin + z->count;
            const Cached* c =
                std::lower_bound(begin, end, id, [](const Cached& e, PropertyId key) { return e.id < key; });
            if (c != end && c->id == id) {
                found = c->value;
                break;
            }
        }
        const PropertyValue* slot = answering->specified(id);
        if (slot && !slot->is(PropertyValue::Kind::Inherit)) {
            found = slot;
            specified_there = true;
            break;
        }
        const bool ask_parent = slot ? true : inherited;
        if (!ask_parent || answering->parent_ == nullptr) break;
        answering = answering->parent_;
    }
    if (found == nullptr) found = &shared_initial_value(id);
    if (answering == this) return found;

    // Every list on the way took its answer from its parent: each remembers
    // where it is held, so the chain is climbed at most once per list and
    // property. A later change to that list's values leaves them what they
    // answered (see relocate).
    if (specified_there) answering->lent_ = true;
    for (const PropertyList* l = this; l != answering; l = l->parent_) l->remember(id, found);
    return found;
}

}  // namespace korvo
