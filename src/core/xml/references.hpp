#pragma once
// Numeric character references and the five predefined entities, shared by
// attribute values and by text.
#include <optional>
#include <string_view>

namespace korvo::xml {

// The code point of a character reference name such as "#65", "#x41" or
// "#X+041" (the text between '&' and ';'): an optional '+', then at least one
// digit, any number of leading zeros; the value must be a Unicode scalar
// value (U+0000 included). Nothing for anything else.
std::optional<char32_t> parse_character_reference(std::string_view name);

// True when the name starts a hexadecimal reference ("#x" or "#X").
inline bool is_hex_reference(std::string_view name) {
    return name.size() >= 2 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X');
}

// The replacement of one of the five entities that XML predefines (amp, lt,
// gt, quot, apos), compared exactly.
std::optional<std::string_view> predefined_entity(std::string_view name);

}  // namespace korvo::xml
