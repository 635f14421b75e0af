/*
 * Maps property values onto the keyword enums of the traits through small KeywordRow tables.
 * Written keywords are matched by text only. Clear is also matched by its keyword code through
 * match_keyword.
 */
#include "layout/traits/keywords.hpp"

namespace korvo {
namespace {

constexpr KeywordRow<BorderStyle> kBorderStyles[] = {
    {"none", BorderStyle::None},     {"solid", BorderStyle::Solid},   {"dashed", BorderStyle::Dashed},
    {"dotted", BorderStyle::Dotted}, {"double", BorderStyle::Double}, {"groove", BorderStyle::Groove},
    {"ridge", BorderStyle::Ridge},   {"inset", BorderStyle::Inset},   {"outset", BorderStyle::Outset},
    {"hidden", BorderStyle::Hidden},
};

constexpr KeywordRow<ClearValue> kClear[] = {
    {"left", ClearValue::Left},   {"right", ClearValue::Right}, {"both", ClearValue::Both},
    {"start", ClearValue::Start}, {"end", ClearValue::End},
};

constexpr KeywordRow<BreakValue> kBreaks[] = {
    {"always", BreakValue::Always},       {"page", BreakValue::Page},        {"column", BreakValue::Column},
    {"even-page", BreakValue::EvenPage}, {"odd-page", BreakValue::OddPage},
};

// A keep reads "always" only as written text, and an integer as its strength. A missing value, a
// failed read and any other kind or text all give Auto.
Keep read_keep(const PropertyList& list, PropertyId id) {
    Result<PropertyValue> v = list.get(id);
    if (!v) return Keep::auto_keep();
    if (v->is(PropertyValue::Kind::String) && v->text() == "always") return Keep::always();
    if (v->is(PropertyValue::Kind::Integer)) return Keep::integer(v->integer());
    return Keep::auto_keep();
}

}  // namespace

std::optional<BorderStyle> parse_border_style(std::optional<std::string_view> text) {
    // Without any text there is nothing to look up, so the result is none rather than a default
    // style.
    if (!text) return std::nullopt;
    return find_keyword(*text, kBorderStyles);
}

ClearValue parse_clear(const PropertyList& list) {
    Result<PropertyValue> v = list.get(PropertyId::Clear);
    // A failed read gives None as well, the same as an unrecognised keyword.
    if (!v) return ClearValue::None;
    return match_keyword(*v, kClear).value_or(ClearValue::None);
}

BreakValue parse_break_value(const PropertyValue& value) {
    // Only written keywords count; a code (the initial value's) gives Auto.
    if (!value.is(PropertyValue::Kind::String)) return BreakValue::Auto;
    // The lookup is exact and case-sensitive, so "Page" gives Auto.
    return find_keyword(value.text(), kBreaks).value_or(BreakValue::Auto);
}

Keeps read_keeps(const PropertyList& list) {
    return {read_keep(list, PropertyId::KeepTogether), read_keep(list, PropertyId::KeepWithNext),
            read_keep(list, PropertyId::KeepWithPrevious)};
}

}  // namespace korvo
