#pragma once
// The specified properties of one formatting object, resolved through
// inheritance and initial values on lookup.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/arena.hpp"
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

    // A list that keeps its values and answers in storage of its own,
    // released with it.
    PropertyList() = default;
    explicit PropertyList(const PropertyList* parent) : parent_(parent) {}
    // A list that keeps its values and answers in `storage`, which must
    // outlive it. Such a list may also simply be left in place when the
    // storage goes: it owns nothing else.
    explicit PropertyList(Arena& storage, const PropertyList* parent = nullptr)
        : parent_(parent), arena_(&storage) {}
    // Child lists point at their parent, so a list never moves or copies.
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;
    ~PropertyList() {
        if (owns_arena_) delete arena_;
    }

    // The list of the nearest enclosing formatting object that keeps one.
    // Link it before the first `get`; it must outlive this list.
    void set_parent(const PropertyList* parent) { parent_ = parent; }
    const PropertyList* parent() const { return parent_; }

    // Stores a copy of `value` as the specified value of `id` (ids outside
    // 1 to 295 are ignored) and forgets what this list answered for it before.
    void set(PropertyId id, const PropertyValue& value);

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
    std::span<const Entry> specified_values() const { return {values_, count_}; }

    // Room for `n` specified values in all, so that filling the list allocates once.
    void reserve(std::size_t n);

    // Declares the list complete: from now on it answers every question at
    // once, as if each had been asked and cached now. The lists above must
    // be complete too (sealed), and the list must not have answered a
    // question yet; otherwise it stays as it is and goes on answering and
    // caching question by question. A `set` on a sealed list makes it
    // answer question by question again.
    void seal();
    bool sealed() const { return sealed_; }

    // Where the list keeps its values and answers.
    Arena& storage() const;

private:
    // Answers for inherited properties, shared by a list with the lists
    // below it that specify no inherited property themselves. Each layer
    // holds one list's own values over the layers of the lists above; a
    // chain of layers is merged into one before it grows long.
    struct Layer;
    // An answer: an id and where its value is held.
    struct Cached {
        PropertyId id;
        const PropertyValue* value;
    };
    // Answers taken from the lists above by a list that is not sealed.
    struct Lazy;

    // Where `id` is among the specified values, or count_.
    std::size_t index_of(PropertyId id) const;
    // Moves the values to a new array of `capacity` entries, leaving the
    // old array as it is (answers below may point into it).
    void relocate(std::size_t capacity);
    void unseal();
    const PropertyValue* resolve_unsealed(PropertyId id) const;
    // The chain that a child's own layer goes on top of: this list's,
    // merged first when one more layer would make it too long.
    const Layer* layers_for_children() const;
    void remember(PropertyId id, const PropertyValue* value) const;

    Entry* values_ = nullptr;  // sorted by id
    const PropertyList* parent_ = nullptr;
    mutable Arena* arena_ = nullptr;
    // Bit (id mod 64) is set for every id in `values_`: most questions
    // concern ids that a list does not hold, and skip the search.
    std::uint64_t specified_bits_ = 0;
    // Sealed: the answers for inherited properties. A list below may swap
    // the chain for one merged layer that answers the same.
    mutable const Layer* inherited_ = nullptr;
    // Sealed: for each specified value that is "inherit" on a property
    // that is not inherited, the parent's answer (an array of count_
    // pointers), or null when there is none. Not sealed: the answers taken
    // from above (a Lazy), made on first need.
    mutable const void* extra_ = nullptr;
    const PropertyValue* const* inherit_answers() const {
        return sealed_ ? static_cast<const PropertyValue* const*>(extra_) : nullptr;
    }
    Lazy* lazy() const { return sealed_ ? nullptr : static_cast<Lazy*>(const_cast<void*>(extra_)); }
    std::uint16_t count_ = 0;
    std::uint16_t capacity_ = 0;
    bool sealed_ = false;
    // Whether answers below point into `values_`, which must then stay as
    // it is: a change moves the values to a new array first.
    mutable bool lent_ = false;
    mutable bool owns_arena_ = false;
};

}  // namespace korvo
