#pragma once
// The attributes of one formatting-object start tag.
#include <string_view>
#include <vector>

namespace korvo {

// Views of texts that the reader keeps while the start tag is handled.
struct Attribute {
    std::string_view name;   // as written, prefix included ("xml:lang")
    std::string_view value;  // references already replaced
};

// In document order, without namespace declarations. Names are unique
// within one list (the reader rejects repeated names).
struct AttributeList {
    std::vector<Attribute> items;

    // The value of the attribute named exactly `name`, or null.
    const std::string_view* find(std::string_view name) const {
        for (const Attribute& a : items) {
            if (a.name == name) return &a.value;
        }
        return nullptr;
    }
    std::vector<Attribute>::const_iterator begin() const { return items.begin(); }
    std::vector<Attribute>::const_iterator end() const { return items.end(); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
};

}  // namespace korvo
