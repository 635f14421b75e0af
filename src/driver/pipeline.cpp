#include "driver/pipeline.hpp"

#include <utility>

#include "core/tree/reader.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "render/pdf/builder.hpp"
#include "render/svg/svg_writer.hpp"
#include "render/text/text_writer.hpp"

namespace korvo {
namespace {

// The road every output takes. The document is laid out as it is read, a
// child of the root at a time, so that the tree never holds more than a
// page-sequence or two: their memory serves the next ones while it is
// still present, rather than fresh memory for the whole tree. The tree goes
// once the areas exist, so that it and the output are never held together.
// render_pdf draws each page as the file is written, so that the pages'
// contents are never held beside the file.
Result<AreaTree> read_and_lay_out(std::string_view fo_xml) {
    const LayoutEngine engine = new_layout_engine();
    StreamingLayout layout(engine, fo_xml.size());
    Result<FoTree> tree = parse_fo_document(fo_xml, layout);
    if (!tree) return fail(std::move(tree.error()));
    return layout.finish(*tree);
}

}  // namespace

Result<std::string> fo_to_pdf(std::string_view fo_xml) {
    Result<AreaTree> areas = read_and_lay_out(fo_xml);
    if (!areas) return fail(std::move(areas.error()));
    return render_pdf(*areas);
}

Result<std::string> fo_to_svg(std::string_view fo_xml) {
    Result<AreaTree> areas = read_and_lay_out(fo_xml);
    if (!areas) return fail(std::move(areas.error()));
    return render_svg(*areas);
}

Result<std::string> fo_to_text(std::string_view fo_xml) {
    Result<AreaTree> areas = read_and_lay_out(fo_xml);
    if (!areas) return fail(std::move(areas.error()));
    return render_text(*areas);
}

Result<std::size_t> read_node_count(std::string_view fo_xml) {
    // Nothing is laid out: each child of the root goes as soon as it is
    // read, and its memory serves the next. Node indices are those of the
    // whole tree, so the count is too.
    class ReleaseEach final : public TopLevelSink {
    public:
        bool may_release(ElementKind) const override { return true; }
        Next element_read(const FoTree&, NodeId) override { return Next::Release; }
    } release_each;
    Result<FoTree> tree = parse_fo_document(fo_xml, release_each);
    if (!tree) return fail(std::move(tree.error()));
    return tree->nodes.size();
}

}  // namespace korvo
