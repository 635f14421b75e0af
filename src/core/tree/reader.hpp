#pragma once
// Reading an XSL-FO document into the formatting-object tree.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/tree/arena.hpp"
#include "types/error.hpp"

namespace korvo {

// The state of one reading.
struct FoTreeBuilder {
    // The formatting object that receives the next child and text run.
    std::optional<NodeId> current;
    // The instream-foreign-object whose foreign content is pending or being
    // captured.
    std::optional<NodeId> capture_node;
    FoTree tree;
    // The markup captured so far for capture_node.
    std::string capture_buffer;
    // 0 outside captured content, else the number of captured elements open.
    std::size_t capture_depth = 0;
};

// Ends a capture: the captured markup becomes the content of capture_node
// when that node is an instream-foreign-object, and is dropped otherwise.
void finish_foreign_object(FoTreeBuilder& builder);

// The tree of the whole document, or the first error: a fault of the XML
// (XmlParseAt, located), a reference in a text run (EntityResolution,
// located), or a property, element or id error of a formatting object.
Result<FoTree> parse_fo_document(std::string_view document);

}  // namespace korvo
