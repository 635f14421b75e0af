#pragma once
// The specified properties of one formatting object, resolved through
// inheritance and initial values on lookup.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/properties/property_id.hpp"
#include "core/properties/property_value.hpp"
#include "types/error.hpp"

namespace korvo {

class PropertyList {
public:
    struct Entry {
        PropertyValue value;
        PropertyId id;
    };

    PropertyList() = default;
    explicit PropertyList(const PropertyList* parent) : parent_(parent) {}
    // Child lists point at their parent, so a list never moves or copies.
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;

    // The list of the nearest enclosing formatting object that keeps one.
    // Link it before the first `get`; it must outlive this list.
    void set_parent(const PropertyList* parent) { parent_ = parent; }
    const PropertyList* parent() const { return parent_; }

    // Stores the specified value of `id` (ids outside 1 to 295 are ignored)
    // and forgets what this list answered for it before.
    void set(PropertyId id, PropertyValue value);

    // The value that applies: this list's answer cached from its parent, its
    // own specified value, the parent's answer (inherited properties and
    // "inherit"), or the initial value. UnknownProperty outside 1 to 295.
    Result<PropertyValue> get(PropertyId id) const;

    // Where the value that `get` answers is held, without copying it: null
    // for an id outside 1 to 295. Remembers the answer exactly as `get`
    // does. Valid while this list and the lists above it live and are not
    // changed.
    const PropertyValue* resolve(PropertyId id) const;

    // The specified value of `id` in this list only, or null.
    const PropertyValue* specified(PropertyId id) const;

    // The specified values in increasing id order.
    std::span<const Entry> specified_values() const { return values_; }

    // Room for `n` specified values in all, so that filling the list allocates once.
    void reserve(std::size_t n);

private:
    // An answer taken from an enclosing list: where the value is held (a
    // specified value of that list, or the shared initial value), not a copy.
    struct Cached {
        PropertyId id;
        const PropertyValue* value;
    };
    // Storage of specified values that cached answers below may point into;
    // kept, unchanged, when a later `set` needs to change that storage.
    using Retired = std::vector<std::vector<Entry>>;

    // Makes `values_` safe to change: storage that a list below has cached
    // answers from is retired and replaced by a copy.
    void unshare();

    // Both sorted by id. Answers taken from the parent are the only ones
    // kept: an answer from the list's own slot or from the initial value is
    // found again at the same cost and always equals what a cache would hold.
    std::vector<Entry> values_;
    mutable std::vector<Cached> cache_;
    std::unique_ptr<Retired> retired_;
    const PropertyList* parent_ = nullptr;
    // Bit (id mod 64) is set for every id in `values_` and in `cache_`
    // (and may stay set after a cache entry goes): most questions concern
    // ids that a list neither holds nor caches, and skip both searches.
    std::uint64_t specified_bits_ = 0;
    mutable std::uint64_t cached_bits_ = 0;
    // Whether a list below holds answers that point into `values_`.
    mutable bool lent_ = false;
};

}  // namespace korvo
