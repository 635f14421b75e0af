#pragma once
// Lays out small XSL-FO documents and describes the resulting areas as
// short literal lines, so that tests can state the expected areas exactly.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/tree/reader.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "types/number_format.hpp"

namespace korvo::layout_test {

inline constexpr std::string_view kFoNs = "http://www.w3.org/1999/XSL/Format";

// A whole document: `masters` inside a layout-master-set (none when empty),
// then `body` as the root's further content.
inline std::string document(std::string_view body, std::string_view masters = "") {
    std::string d = "<fo:root xmlns:fo=\"";
    d += kFoNs;
    d += "\">";
    if (!masters.empty()) {
        d += "<fo:layout-master-set>";
        d += masters;
        d += "</fo:layout-master-set>";
    }
    d += body;
    d += "</fo:root>";
    return d;
}

// One page-sequence without a matching master (so the body region is the
// default one: 451276 x 697890 at 72000, 72000) holding `content`.
inline std::string page(std::string_view content, std::string_view attributes = "") {
    std::string d = "<fo:page-sequence master-reference=\"none\"";
    if (!attributes.empty()) {
        d += ' ';
        d += attributes;
    }
    d += '>';
    d += content;
    d += "</fo:page-sequence>";
    return d;
}

inline std::string flow(std::string_view blocks, std::string_view attributes = "") {
    std::string d = "<fo:flow flow-name=\"xsl-region-body\"";
    if (!attributes.empty()) {
        d += ' ';
        d += attributes;
    }
    d += '>';
    d += blocks;
    d += "</fo:flow>";
    return d;
}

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

inline std::string_view kind_name(AreaType k) {
    static constexpr std::string_view names[] = {
        "Page", "RegionBody", "RegionBefore", "RegionAfter", "Block", "Line", "Leader", "Text",
        "Space", "Image", "FootnoteBody", "FootnoteSeparator", "Container", "Float", "RegionStart", "RegionEnd"};
    return names[static_cast<int>(k)];
}

// "Kind x,y wxh" and, for text content, " 'text'".
inline std::string describe(const AreaTree& areas, AreaId id) {
    const Area& a = areas[id];
    std::string s(kind_name(a.kind));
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
    ADD_FAILURE() << "no child of kind " << kind_name(kind) << " under area " << id;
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

}  // namespace korvo::layout_test
