#include "core/tree/reader.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "render/text/text_writer.hpp"

namespace korvo {

Result<std::string> fo_to_text(std::string_view fo_xml) {
    Result<AreaTree> areas;
    {
        // The tree goes once the areas exist: rendering then fills memory
        // that reading already touched, and the peak stays lower.
        Result<FoTree> tree = parse_fo_document(fo_xml);
        if (!tree) return fail(std::move(tree.error()));
        const LayoutEngine engine = new_layout_engine();
        areas = layout(engine, *tree);
    }
    if (!areas) return fail(std::move(areas.error()));
    return render_text(*areas);
}

}  // namespace korvo
