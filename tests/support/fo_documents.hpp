#pragma once
// Small XSL-FO documents parsed by the real reader, with their nodes found by
// kind in document order.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "core/tree/reader.hpp"
#include "support/fo_document_text.hpp"

namespace korvo::test {

// `body` as the content of the root, parsed; a document that does not parse
// fails the test and gives an empty tree.
inline FoTree parse_fo(std::string_view body) {
    auto tree = parse_fo_document(document(body));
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

}  // namespace korvo::test
