#include "driver/pipeline.hpp"

#include "core/tree/reader.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "render/pdf/builder.hpp"
#include "render/svg/svg_writer.hpp"
#include "render/text/text_writer.hpp"

namespace korvo {

// Each stage's input is released as soon as the next stage has all it
// needs: the tree once the areas exist. The later stages then fill memory
// that the earlier ones had already touched instead of fresh memory, and the
// peak stays lower. The PDF pages are drawn as the file is written, so that
// their contents are not held twice.
Result<std::string> run_pdf(std::string_view fo_xml) {
    Result<AreaTree> areas;
    {
        Result<FoTree> tree = parse_fo_document(fo_xml);
        if (!tree) return fail(std::move(tree.error()));
        const LayoutEngine engine = new_layout_engine();
        areas = layout(engine, *tree);
    }
    if (!areas) return fail(std::move(areas.error()));
    return render_pdf(*areas);
}

Result<std::string> run_svg(std::string_view fo_xml) { return fo_to_svg(fo_xml); }

Result<std::string> run_text(std::string_view fo_xml) { return fo_to_text(fo_xml); }

Result<std::size_t> run_validate(std::string_view fo_xml) {
    Result<FoTree> tree = parse_fo_document(fo_xml);
    if (!tree) return fail(std::move(tree.error()));
    return tree->nodes.size();
}

}  // namespace korvo
