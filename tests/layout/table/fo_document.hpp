#pragma once
// Small XSL-FO documents for the list and table tests: parsed by the real
// reader, with the nodes found by kind in document order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tree/reader.hpp"
#include "layout/area/area_tree.hpp"

namespace korvo::test {

// `body` wrapped in an fo:root that declares the fo prefix.
inline FoTree parse_fo(std::string_view body) {
    std::string doc = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">";
    doc += body;
    doc += "</fo:root>";
    auto tree = parse_fo_document(doc);
    if (!tree) {
        ADD_FAILURE() << "document does not parse: " << fmt_conversion_error(tree.error());
        return FoTree{};
    }
    return std::move(*tree);
}

// The n-th node of `kind` in document order.
inline NodeId nth_of_kind(const FoTree& tree, ElementKind kind, std::size_t n = 0) {
    for (NodeId id = 0; id < tree.nodes.size(); ++id) {
        if (tree.nodes[id].data.kind == kind && n-- == 0) return id;
    }
    ADD_FAILURE() << "no such node";
    return 0;
}

// x, y, width, height of an area.
struct Geometry {
    Length x = 0;
    Length y = 0;
    Length width = 0;
    Length height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Geometry& g) {
        return os << "{" << g.x << ", " << g.y << ", " << g.width << ", " << g.height << "}";
    }
};

inline Geometry geometry(const AreaTree& areas, AreaId id) {
    const Area& a = areas[id];
    return {a.x, a.y, a.width, a.height};
}

inline std::vector<Geometry> child_geometries(const AreaTree& areas, AreaId id) {
    std::vector<Geometry> out;
    for (AreaId c : area_children(areas, id)) out.push_back(geometry(areas, c));
    return out;
}

}  // namespace korvo::test
