#include "render/pdf/builder.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "render/pdf/font_loading.hpp"
#include "render/pdf/image_objects.hpp"
#include "render/pdf/page_content.hpp"
#include "render/pdf/writer.hpp"

namespace korvo {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

Result<void> add_images(const AreaTree& tree, PdfDocument& doc, AreaIndexTable& by_area) {
    for (AreaId id = 0; id < tree.size(); ++id) {
        const Area& area = tree[id];
        if (area.kind != AreaType::Image) continue;
        const auto bytes = area.content.as_image();
        if (!bytes) continue;
        auto image = make_image_xobject(*bytes);
        if (!image) return std::unexpected(std::move(image.error()));
        by_area.emplace(id, doc.images.size());
        doc.images.push_back(std::move(*image));
    }
    return {};
}

// What drawing the pages reads besides the areas: the page areas in order
// and the resources their areas use.
struct PageTables {
    std::vector<AreaId> pages;
    AreaIndexTable images;
    AreaIndexTable gstates;
    FontIndexByFamily fonts;
};

// The first three passes, and each page with its size and nothing drawn.
Result<PdfDocument> prepare_document(const AreaTree& tree, const PdfRenderConfig& config, PageTables& tables) {
    PdfDocument doc;
    if (auto r = add_images(tree, doc, tables.images); !r) return std::unexpected(std::move(r.error()));
    collect_opacity_states(tree, doc.ext_gstates, tables.gstates);
    load_embedded_fonts(tree, config.font_files, doc.fonts, doc.glyph_sets, tables.fonts);
    for (AreaId id = 0; id < tree.size(); ++id) {
        const Area& area = tree[id];
        if (area.kind != AreaType::Page) continue;
        tables.pages.push_back(id);
        PdfPage page;
        page.width = area.width;
        page.height = area.height;
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

Result<void> draw_page(const AreaTree& tree, const PageTables& tables, std::size_t index, PdfPage& page) {
    const AreaId id = tables.pages[index];
    return write_area_content(tree, id, page, 0, 0, tree[id].height, tables.images, tables.gstates, tables.fonts);
}

}  // namespace

void collect_opacity_states(const AreaTree& tree, std::vector<ExtGState>& states, AreaIndexTable& by_area) {
    // A state matches an opacity that lies less than one epsilon from its
    // alphas, and the first matching state wins. States are at least an
    // epsilon apart, so the ordered index finds the candidates near a value
    // without a walk over all states.
    std::map<double, std::size_t> by_value;
    for (const ExtGState& s : states) by_value.emplace(s.fill_alpha, &s - states.data());
    for (AreaId id = 0; id < tree.size(); ++id) {
        const std::optional<double>& opacity = tree.traits(id).opacity;
        if (!opacity) continue;
        const double v = *opacity;
        if (!(std::fabs(v - 1.0) > kEpsilon)) continue;  // also not-a-number

        std::optional<std::size_t> match;
        if (std::isfinite(v)) {
            for (auto it = by_value.lower_bound(v - kEpsilon); it != by_value.end() && it->first <= v + kEpsilon;
                 ++it) {
                const ExtGState& s = states[it->second];
                if (std::fabs(s.fill_alpha - v) < kEpsilon && std::fabs(s.stroke_alpha - v) < kEpsilon &&
                    (!match || it->second < *match)) {
                    match = it->second;
                }
            }
        }
        if (!match) {
            match = states.size();
            // +0 turns a negative zero into zero, so that "/ca" never reads "-0.000".
            states.push_back(ExtGState{v + 0.0, v + 0.0});
            // An infinite opacity matches nothing, not even itself.
            if (std::isfinite(v)) by_value.emplace(v, *match);
        }
        by_area.emplace(id, *match);
    }
}

Result<PdfDocument> build_pdf_document(const AreaTree& tree, const PdfRenderConfig& config) {
    PageTables tables;
    auto doc = prepare_document(tree, config, tables);
    if (!doc) return doc;
    // Every page is drawn into one reused buffer and copied out at its final
    // size, rather than each page's stream growing by repeated reallocation.
    std::string scratch;
    for (std::size_t i = 0; i < doc->pages.size(); ++i) {
        PdfPage& page = doc->pages[i];
        scratch.clear();
        page.content.swap(scratch);
        auto drawn = draw_page(tree, tables, i, page);
        page.content.swap(scratch);
        if (!drawn) return std::unexpected(std::move(drawn.error()));
        page.content.assign(scratch);
    }
    return doc;
}

Result<std::string> render_pdf(const AreaTree& tree) {
    PageTables tables;
    auto doc = prepare_document(tree, PdfRenderConfig{}, tables);
    if (!doc) return std::unexpected(std::move(doc.error()));
    // The pages are drawn as the writer reaches them, each into the same
    // buffer. Their content takes the texts and a line or two of operators
    // per area; room that is not used costs address space only.
    const std::size_t expected = tree.text_bytes() + 128 * tree.size();
    return write_pdf(
        *doc, [&](std::size_t index, PdfPage& page) { return draw_page(tree, tables, index, page); }, expected);
}

}  // namespace korvo
