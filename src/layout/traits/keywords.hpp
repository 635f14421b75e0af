#pragma once
// The small keyword readers that layout shares. Keywords written in a
// document arrive as String values, those of initial values as Enum codes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/properties/property_id.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/property_value.hpp"
#include "layout/traits/traits.hpp"

namespace korvo {

// One keyword of a reader's table and what it gives. The keyword's code,
// when the catalogue names one, is looked up as the table is built.
template <class T>
struct KeywordRow {
    constexpr KeywordRow(std::string_view k, T v) : keyword(k), value(v), code(keyword_code(k)) {}
    std::string_view keyword;
    T value;
    std::optional<std::uint16_t> code;
};

// The value of the row whose keyword is exactly `text`.
template <class T, std::size_t N>
constexpr std::optional<T> find_keyword(std::string_view text, const KeywordRow<T> (&rows)[N]) {
    for (const KeywordRow<T>& row : rows) {
        if (row.keyword == text) return row.value;
    }
    return std::nullopt;
}

// The value of the row that `value` names, written as the keyword's text or,
// from an initial value, as its code; nothing for any other value.
template <class T, std::size_t N>
std::optional<T> match_keyword(const PropertyValue& value, const KeywordRow<T> (&rows)[N]) {
    if (value.is(PropertyValue::Kind::String)) return find_keyword(value.text(), rows);
    if (value.is(PropertyValue::Kind::Enum)) {
        for (const KeywordRow<T>& row : rows) {
            if (row.code == value.enum_code()) return row.value;
        }
    }
    return std::nullopt;
}

// Exact, case-sensitive border-style keywords; anything else gives nothing.
std::optional<BorderStyle> parse_border_style(std::optional<std::string_view> text);

// The clear property of `list`; None for anything unrecognised.
ClearValue parse_clear(const PropertyList& list);

// A written break keyword; Auto for anything else.
BreakValue parse_break_value(const PropertyValue& value);

// keep-together, keep-with-next, keep-with-previous: "always", an integer
// strength, or Auto.
Keeps read_keeps(const PropertyList& list);

}  // namespace korvo
