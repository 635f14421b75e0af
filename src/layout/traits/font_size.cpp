#include "layout/traits/font_size.hpp"

#include <cstdint>
#include <vector>

namespace korvo {
namespace {

constexpr Length kNoParentSize = 12000;

std::optional<Length> absolute_size(FontSizeKeyword k) {
    switch (k) {
        case FontSizeKeyword::XxSmall: return 9000;
        case FontSizeKeyword::XSmall: return 10000;
        case FontSizeKeyword::Small: return 13000;
        case FontSizeKeyword::Medium: return 16000;
        case FontSizeKeyword::Large: return 18000;
        case FontSizeKeyword::XLarge: return 24000;
        case FontSizeKeyword::XxLarge: return 32000;
        case FontSizeKeyword::Larger:
        case FontSizeKeyword::Smaller: break;
    }
    return std::nullopt;
}

Length step(Length parent, bool larger) {
    double p = static_cast<double>(parent);
    return saturating_cast<Length>(larger ? p * 1.2 : p / 1.2);
}

}  // namespace

std::optional<Length> resolve_font_size(const PropertyList& list, const PropertyValue& value,
                                        FontSizeMemo* memo) {
    if (value.is(PropertyValue::Kind::Length)) return value.length();
    if (!value.is(PropertyValue::Kind::RelativeFontSize)) return std::nullopt;
    if (auto fixed = absolute_size(value.font_size_keyword())) return fixed;

    // Climb while each level is relative to the one above. levels[i] is the
    // list whose own value was the i-th relative step; steps[i] says larger.
    std::vector<const PropertyList*> levels;
    std::vector<bool> larger;
    levels.push_back(&list);
    larger.push_back(value.font_size_keyword() == FontSizeKeyword::Larger);

    Length base = kNoParentSize;
    for (const PropertyList* parent = list.parent(); parent; parent = parent->parent()) {
        if (memo) {
            auto hit = memo->resolved.find(parent);
            if (hit != memo->resolved.end()) {
                base = hit->second;
                break;
            }
        }
        Result<PropertyValue> v = parent->get(PropertyId::FontSize);
        if (!v) break;
        if (v->is(PropertyValue::Kind::Length)) {
            base = v->length();
        } else if (v->is(PropertyValue::Kind::RelativeFontSize)) {
            if (auto fixed = absolute_size(v->font_size_keyword())) {
                base = *fixed;
            } else {
                levels.push_back(parent);
                larger.push_back(v->font_size_keyword() == FontSizeKeyword::Larger);
                continue;
            }
        }
        // A value that gives no size leaves the 12000 fallback.
        if (memo) memo->resolved.emplace(parent, base);
        break;
    }

    // Back down: each level's size is its step applied to the size above.
    Length size = base;
    for (std::size_t i = levels.size(); i-- > 0;) {
        size = step(size, larger[i]);
        // The first level resolved the caller's value, which need not be the
        // list's own; only the levels above are the lists' own sizes.
        if (memo && i > 0) memo->resolved.emplace(levels[i], size);
    }
    return size;
}

}  // namespace korvo
