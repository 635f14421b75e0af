#pragma once
// The layout entry: a formatting-object tree becomes an area tree.
#include <cstddef>
#include <exception>
#include <optional>

#include "core/tree/fo_tree.hpp"
#include "core/tree/reader.hpp"
#include "layout/area/area_tree.hpp"
#include "layout/engine/layout_engine.hpp"
#include "layout/ids/id_registry.hpp"
#include "layout/static_content/markers.hpp"
#include "layout/support/style_memo.hpp"
#include "types/error.hpp"

namespace korvo {

// Lays the tree out from node 0 and resolves the page-number citations at
// the end. A tree without nodes gives an area tree without areas; an error
// ends layout and no partial area tree is returned.
Result<AreaTree> layout(const LayoutEngine& engine, const FoTree& tree);

// The same layout done while the tree is read (parse_fo_document with this
// sink): each child of the root is laid out once read whole, and released
// then: layout reads nothing of it later (a page-sequence's markers serve
// only its own static content). A page-sequence whose page master is not
// read yet waits, with everything after it, for the end. The areas, errors
// and exceptions are those of `layout` on the whole tree.
class StreamingLayout final : public TopLevelSink {
public:
    // `document_size`: the size of the document, to reserve room by.
    StreamingLayout(const LayoutEngine& engine, std::size_t document_size);

    bool may_release(ElementKind kind) const override;
    Next element_read(const FoTree& tree, NodeId node) override;

    // After the reading of `tree` has succeeded: lays out what waited and
    // resolves the citations. The first layout error, if there was one.
    Result<AreaTree> finish(const FoTree& tree);

private:
    // Whether every page-sequence that `node` lays out finds its master
    // already.
    bool ready(const FoTree& tree, NodeId node) const;
    void lay_out(const FoTree& tree, NodeId node);

    const LayoutEngine& engine_;
    AreaTree areas_;
    IdRegistry registry_;
    MarkerMap markers_;
    StyleMemo styles_;
    // The first child of the root that waits for the end, if one does, and
    // the last child handed over (a document may end before its elements
    // do: the children left open are laid out at the end). Released
    // children are gone from the tree: only their indices are compared.
    std::optional<NodeId> waiting_;
    std::optional<NodeId> last_read_;
    // The first failure: an error, or an exception to rethrow in finish.
    std::optional<ConversionError> error_;
    std::exception_ptr exception_;
};

// Builds the areas of `node`: the root and block-containers hand each child
// on (walked without recursion), a page-sequence becomes a page, and flows,
// floats, list blocks and tables outside every page-sequence become areas
// under `parent` (in a conversion there is none, so no page holds them). An
// external-graphic is laid out only under a parent. Gives the node's area,
// if it built one.
Result<std::optional<AreaId>> build_areas(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                          AreaTree& areas, std::optional<AreaId> parent, IdRegistry& registry,
                                          MarkerMap& markers, StyleMemo* styles = nullptr);

}  // namespace korvo
