#pragma once
// Small XSL-FO documents laid out, and the resulting areas described as
// short literal lines or as their boxes, so that tests can state the
// expected areas exactly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "layout/area/area_tree.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "support/area_type_name.hpp"
#include "support/fo_documents.hpp"
#include "types/number_format.hpp"

namespace korvo::test {

inline Result<AreaTree> try_lay_out(std::string_view doc) {
    auto tree = parse_fo_document(doc);
    if (!tree) return fail(std::move(tree.error()));
    return layout(new_layout_engine(), *tree);
}

inline AreaTree lay_out(std::string_view doc) {
    auto areas = try_lay_out(doc);
    if (!areas) {
        ADD_FAILURE() << "layout failed: " << fmt_conversion_error(areas.error());
        return AreaTree{};
    }
    return std::move(*areas);
}

inline std::vector<AreaId> pages(const AreaTree& areas) {
    std::vector<AreaId> out;
    for (AreaId i = 0; i < areas.size(); ++i)
        if (areas[i].kind == AreaType::Page) out.push_back(i);
    return out;
}

// "Kind x,y wxh" and, for text content, " 'text'".
inline std::string describe(const AreaTree& areas, AreaId id) {
    const Area& a = areas[id];
    std::string s(area_type_name(a.kind));
    s += ' ';
    append_int(s, a.x);
    s += ',';
    append_int(s, a.y);
    s += ' ';
    append_int(s, a.width);
    s += 'x';
    append_int(s, a.height);
    if (const auto t = a.content.as_text()) {
        s += " '";
        s += *t;
        s += '\'';
    }
    return s;
}

inline std::vector<std::string> describe_children(const AreaTree& areas, AreaId id) {
    std::vector<std::string> out;
    for (AreaId c : area_children(areas, id)) out.push_back(describe(areas, c));
    return out;
}

// The first child of `id` of the given kind.
inline AreaId child_of_kind(const AreaTree& areas, AreaId id, AreaType kind) {
    for (AreaId c : area_children(areas, id))
        if (areas[c].kind == kind) return c;
    ADD_FAILURE() << "no child of kind " << area_type_name(kind) << " under area " << id;
    return id;
}

// The body region of the only page.
inline AreaId body_region(const AreaTree& areas) {
    auto p = pages(areas);
    if (p.size() != 1) {
        ADD_FAILURE() << "expected one page, got " << p.size();
        return 0;
    }
    return child_of_kind(areas, p[0], AreaType::RegionBody);
}

// The areas that `content` gives in the body region of one page.
inline std::vector<std::string> flow_children(std::string_view blocks, std::string_view flow_attributes = "") {
    AreaTree areas = lay_out(document(page(flow(blocks, flow_attributes))));
    if (pages(areas).size() != 1) return {"no page"};
    return describe_children(areas, body_region(areas));
}

// The box of an area.
inline Rect geometry(const AreaTree& areas, AreaId id) {
    const Area& a = areas[id];
    return {a.x, a.y, a.width, a.height};
}

inline std::vector<Rect> child_geometries(const AreaTree& areas, AreaId id) {
    std::vector<Rect> out;
    for (AreaId c : area_children(areas, id)) out.push_back(geometry(areas, c));
    return out;
}

}  // namespace korvo::test

namespace korvo {

// A box in a failure message: {x, y, width, height}.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

}  // namespace korvo
