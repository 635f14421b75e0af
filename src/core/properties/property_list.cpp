#include "core/properties/property_list.hpp"

#include <algorithm>
#include <string>

#include "types/number_format.hpp"

namespace korvo {
namespace {

using Entries = std::vector<PropertyList::Entry>;

Entries::const_iterator lower(const Entries& entries, PropertyId id) {
    return std::lower_bound(entries.begin(), entries.end(), id,
                            [](const PropertyList::Entry& e, PropertyId key) { return e.id < key; });
}

const PropertyValue* find(const Entries& entries, PropertyId id) {
    auto it = lower(entries, id);
    return it != entries.end() && it->id == id ? &it->value : nullptr;
}

// The initial value of every id, made once: cached answers point at it.
std::uint64_t id_bit(PropertyId id) { return std::uint64_t{1} << (static_cast<unsigned>(id) & 63U); }

const PropertyValue& shared_initial_value(PropertyId id) {
    static const std::vector<PropertyValue> table = [] {
        std::vector<PropertyValue> t;
        t.reserve(kPropertyCount + 1);
        for (std::size_t i = 0; i <= kPropertyCount; ++i) t.push_back(initial_value(static_cast<PropertyId>(i)));
        return t;
    }();
    return table[static_cast<std::size_t>(id)];
}

template <class Cache>
auto lower_cached(Cache& cache, PropertyId id) {
    return std::lower_bound(cache.begin(), cache.end(), id, [](const auto& e, PropertyId key) { return e.id < key; });
}

}  // namespace

void PropertyList::unshare() {
    if (!lent_) return;
    if (!retired_) retired_ = std::make_unique<Retired>();
    retired_->push_back(std::move(values_));
    values_ = retired_->back();
    lent_ = false;
}

void PropertyList::reserve(std::size_t n) {
    if (n <= values_.capacity()) return;
    unshare();
    values_.reserve(n);
}

void PropertyList::set(PropertyId id, PropertyValue value) {
    if (!is_valid_property_id(id)) return;
    unshare();
    specified_bits_ |= id_bit(id);
    auto it = lower(values_, id);
    if (it != values_.end() && it->id == id) {
        values_[static_cast<std::size_t>(it - values_.begin())].value = std::move(value);
    } else {
        values_.insert(it, Entry{std::move(value), id});
    }
    auto c = lower_cached(cache_, id);
    if (c != cache_.end() && c->id == id) cache_.erase(c);
}

const PropertyValue* PropertyList::specified(PropertyId id) const {
    return (specified_bits_ & id_bit(id)) != 0 ? find(values_, id) : nullptr;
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
    const bool inherited = is_inherited(id);
    const std::uint64_t bit = id_bit(id);

    // Climb, without recursion, to the list that answers: one with a cached
    // or specified value, or one that falls back to the initial value.
    const PropertyList* answering = this;
    const PropertyValue* found = nullptr;
    bool specified_there = false;
    while (true) {
        if ((answering->cached_bits_ & bit) != 0) {
            auto c = lower_cached(answering->cache_, id);
            if (c != answering->cache_.end() && c->id == id) {
                found = c->value;
                break;
            }
        }
        const PropertyValue* slot = (answering->specified_bits_ & bit) != 0 ? find(answering->values_, id) : nullptr;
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
    // answered (see unshare).
    if (specified_there) answering->lent_ = true;
    for (const PropertyList* l = this; l != answering; l = l->parent_) {
        // A list that is asked at all takes a dozen or so answers from above
        // (laying out one element reads every inherited trait).
        if (l->cache_.empty()) l->cache_.reserve(16);
        l->cache_.insert(lower_cached(l->cache_, id), Cached{id, found});
        l->cached_bits_ |= bit;
    }
    return found;
}

}  // namespace korvo
