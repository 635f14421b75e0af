#pragma once
// The name of an area kind, as tests and the golden area dump write it.
#include <string_view>

#include "layout/area/area_tree.hpp"

namespace korvo::test {

// The enumerator's name; empty for a value outside the enumeration.
constexpr std::string_view area_type_name(AreaType kind) {
    switch (kind) {
        case AreaType::Page: return "Page";
        case AreaType::RegionBody: return "RegionBody";
        case AreaType::RegionBefore: return "RegionBefore";
        case AreaType::RegionAfter: return "RegionAfter";
        case AreaType::Block: return "Block";
        case AreaType::Line: return "Line";
        case AreaType::Leader: return "Leader";
        case AreaType::Text: return "Text";
        case AreaType::Space: return "Space";
        case AreaType::Image: return "Image";
        case AreaType::FootnoteBody: return "FootnoteBody";
        case AreaType::FootnoteSeparator: return "FootnoteSeparator";
        case AreaType::Container: return "Container";
        case AreaType::Float: return "Float";
        case AreaType::RegionStart: return "RegionStart";
        case AreaType::RegionEnd: return "RegionEnd";
    }
    return {};
}

}  // namespace korvo::test
