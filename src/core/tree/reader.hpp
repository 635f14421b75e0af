#pragma once
// Reading an XSL-FO document into the formatting-object tree.
#include <cstdint>
#include <string_view>

#include "core/tree/fo_tree.hpp"
#include "core/tree/element_kind.hpp"
#include "types/error.hpp"

namespace korvo {

// The tree of the whole document, or the first error: a fault of the XML
// (XmlParseAt, located), a reference in a text run (EntityResolution,
// located), or a property, element or id error of a formatting object.
Result<FoTree> parse_fo_document(std::string_view document);

// Takes the children of the root element one by one, each as soon as it has
// been read whole, so that a large document is never held whole.
class TopLevelSink {
public:
    enum class Next : std::uint8_t {
        Keep,           // keep this child (and those kept before it) for now
        Release,        // this child and those kept before it are done with
        StopReleasing,  // keep this child and every child after it
    };
    virtual ~TopLevelSink() = default;
    // Asked at the start tag of each child of the root: whether the child
    // may be released once element_read says so.
    virtual bool may_release(ElementKind kind) const = 0;
    // `node`, a child of the root, has been read whole.
    virtual Next element_read(const FoTree& tree, NodeId node) = 0;
};

// Reads the document as above, handing every child of an fo:root to `sink`
// once its end tag is read. A child that may be released keeps what is below
// it in storage of its own; when released, it is unlinked from the root and
// its nodes are gone (their indices stay taken, so that every node keeps
// the index it has in the whole tree). The tree that remains holds the root
// and the children that were not released.
Result<FoTree> parse_fo_document(std::string_view document, TopLevelSink& sink);

}  // namespace korvo
