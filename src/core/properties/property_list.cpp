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

void put(Entries& entries, PropertyId id, PropertyValue value) {
    auto it = lower(entries, id);
    if (it != entries.end() && it->id == id) {
        entries[static_cast<std::size_t>(it - entries.begin())].value = std::move(value);
    } else {
        entries.insert(it, PropertyList::Entry{std::move(value), id});
    }
}

void erase(Entries& entries, PropertyId id) {
    auto it = lower(entries, id);
    if (it != entries.end() && it->id == id) entries.erase(it);
}

}  // namespace

void PropertyList::set(PropertyId id, PropertyValue value) {
    if (!is_valid_property_id(id)) return;
    put(values_, id, std::move(value));
    erase(cache_, id);
}

const PropertyValue* PropertyList::specified(PropertyId id) const { return find(values_, id); }

Result<PropertyValue> PropertyList::get(PropertyId id) const {
    if (!is_valid_property_id(id)) {
        std::string name = "PropertyId(";
        append_uint(name, static_cast<std::uint16_t>(id));
        name += ')';
        return fail(ConversionError{err::UnknownProperty{std::move(name)}});
    }
    const bool inherited = is_inherited(id);

    // Climb, without recursion, to the list that answers: one with a cached
    // or specified value, or one that falls back to the initial value.
    const PropertyList* answering = this;
    const PropertyValue* found = nullptr;
    while (true) {
        if ((found = find(answering->cache_, id))) break;
        const PropertyValue* slot = find(answering->values_, id);
        if (slot && !slot->is(PropertyValue::Kind::Inherit)) {
            found = slot;
            break;
        }
        const bool ask_parent = slot ? true : inherited;
        if (!ask_parent || answering->parent_ == nullptr) break;
        answering = answering->parent_;
    }
    PropertyValue value = found ? *found : initial_value(id);

    // Every list on the way took its answer from its parent: each keeps a copy,
    // so the chain is climbed at most once per list and property.
    for (const PropertyList* l = this; l != answering; l = l->parent_) put(l->cache_, id, value);
    return value;
}

}  // namespace korvo
