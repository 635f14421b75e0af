#pragma once
// The attributes of one start tag, read on demand, and the unescaping of
// attribute values.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "core/keyed_hash.hpp"

namespace korvo::xml {

struct Attribute {
    std::string_view name;       // as written, prefix included
    std::string_view raw_value;  // between the quotes, references unresolved
};

// Names already read in one tag, to report a repeated one. Kept by the
// parser and reused for every tag, so reading attributes allocates nothing
// once warmed up.
class AttributeNames {
public:
    void clear();
    // False when the name was already inserted.
    bool insert(std::string_view name);

private:
    static constexpr std::size_t kLinearLimit = 16;
    // A tag with more names is checked through a hash table of its own:
    // slots of an older tag count as empty, so clearing costs nothing.
    struct Slot {
        std::string_view name;
        std::uint32_t tag = 0;
    };
    void rebuild(std::size_t capacity);
    bool insert_hashed(std::string_view name);

    std::vector<std::string_view> list_;  // the names of the tag, in order
    std::vector<Slot> table_;             // a power of two in size, at most half full
    std::uint32_t tag_ = 1;               // the tag whose slots count
    bool hashed_ = false;
    KeyedStringHash hash_;
};

class AttributeReader {
public:
    // `area` is the part of a start tag after the element name (without the
    // '/' of an empty-element tag).
    AttributeReader(std::string_view area, AttributeNames& names);

    // The next attribute, or nothing after the last one. A malformed
    // attribute or a repeated name gives the fault's description; reading
    // may go on after it with the attributes that follow.
    std::expected<std::optional<Attribute>, std::string> next();

private:
    std::string fail_at(std::string what, std::size_t pos);

    std::string_view area_;
    std::size_t pos_ = 0;
    AttributeNames* names_;
};

// Appends the value with the five predefined entity references and the
// character references replaced; any other reference is a fault, described
// in the error.
std::expected<void, std::string> append_unescaped(std::string_view raw, std::string& out);
std::expected<std::string, std::string> unescape_attribute_value(std::string_view raw);

}  // namespace korvo::xml
