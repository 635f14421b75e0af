#include "layout/traits/keywords.hpp"

namespace korvo {
namespace {

// Keyword codes of clear's initial and accepted values.
constexpr std::uint16_t kCodeLeft = 66;
constexpr std::uint16_t kCodeRight = 96;
constexpr std::uint16_t kCodeBoth = 19;
constexpr std::uint16_t kCodeStart = 104;
constexpr std::uint16_t kCodeEnd = 45;

Keep read_keep(const PropertyList& list, PropertyId id) {
    Result<PropertyValue> v = list.get(id);
    if (!v) return Keep::auto_keep();
    if (v->is(PropertyValue::Kind::String) && v->text() == "always") return Keep::always();
    if (v->is(PropertyValue::Kind::Integer)) return Keep::integer(v->integer());
    return Keep::auto_keep();
}

}  // namespace

std::optional<BorderStyle> parse_border_style(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    struct Entry {
        std::string_view keyword;
        BorderStyle style;
    };
    static constexpr Entry kStyles[] = {
        {"none", BorderStyle::None},     {"solid", BorderStyle::Solid},   {"dashed", BorderStyle::Dashed},
        {"dotted", BorderStyle::Dotted}, {"double", BorderStyle::Double}, {"groove", BorderStyle::Groove},
        {"ridge", BorderStyle::Ridge},   {"inset", BorderStyle::Inset},   {"outset", BorderStyle::Outset},
        {"hidden", BorderStyle::Hidden},
    };
    for (const Entry& e : kStyles) {
        if (e.keyword == *text) return e.style;
    }
    return std::nullopt;
}

ClearValue parse_clear(const PropertyList& list) {
    Result<PropertyValue> v = list.get(PropertyId::Clear);
    if (!v) return ClearValue::None;
    if (v->is(PropertyValue::Kind::String)) {
        std::string_view t = v->text();
        if (t == "left") return ClearValue::Left;
        if (t == "right") return ClearValue::Right;
        if (t == "both") return ClearValue::Both;
        if (t == "start") return ClearValue::Start;
        if (t == "end") return ClearValue::End;
        return ClearValue::None;
    }
    if (v->is(PropertyValue::Kind::Enum)) {
        switch (v->enum_code()) {
            case kCodeLeft: return ClearValue::Left;
            case kCodeRight: return ClearValue::Right;
            case kCodeBoth: return ClearValue::Both;
            case kCodeStart: return ClearValue::Start;
            case kCodeEnd: return ClearValue::End;
            default: break;
        }
    }
    return ClearValue::None;
}

BreakValue parse_break_value(const PropertyValue& value) {
    if (!value.is(PropertyValue::Kind::String)) return BreakValue::Auto;
    std::string_view t = value.text();
    if (t == "always") return BreakValue::Always;
    if (t == "page") return BreakValue::Page;
    if (t == "column") return BreakValue::Column;
    if (t == "even-page") return BreakValue::EvenPage;
    if (t == "odd-page") return BreakValue::OddPage;
    return BreakValue::Auto;
}

Keeps read_keeps(const PropertyList& list) {
    return {read_keep(list, PropertyId::KeepTogether), read_keep(list, PropertyId::KeepWithNext),
            read_keep(list, PropertyId::KeepWithPrevious)};
}

}  // namespace korvo
