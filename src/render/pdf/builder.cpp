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

Result<void> add_pages(const AreaTree& tree, PdfDocument& doc, const AreaIndexTable& images,
                       const AreaIndexTable& gstates, const FontIndexByFamily& fonts) {
    // Every page is drawn into one reused buffer and copied out at its final
    // size, rather than each page's stream growing by repeated reallocation.
    std::string scratch;
    for (AreaId id = 0; id < tree.size(); ++id) {
        const Area& area = tree[id];
        if (area.kind != AreaType::Page) continue;
        PdfPage page;
        page.width = area.width;
        page.height = area.height;
        scratch.clear();
        page.content.swap(scratch);
        auto drawn = write_area_content(tree, id, page, 0, 0, area.height, images, gstates, fonts);
        page.content.swap(scratch);
        if (!drawn) return std::unexpected(std::move(drawn.error()));
        page.content.assign(scratch);
        doc.pages.push_back(std::move(page));
    }
    return {};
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
    PdfDocument doc;
    AreaIndexTable image_index_by_area;
    AreaIndexTable gstate_index_by_area;
    FontIndexByFamily font_index_by_family;

    if (auto r = add_images(tree, doc, image_index_by_area); !r) return std::unexpected(std::move(r.error()));
    collect_opacity_states(tree, doc.ext_gstates, gstate_index_by_area);
    load_embedded_fonts(tree, config.font_files, doc.fonts, doc.glyph_sets, font_index_by_family);
    if (auto r = add_pages(tree, doc, image_index_by_area, gstate_index_by_area, font_index_by_family); !r) {
        return std::unexpected(std::move(r.error()));
    }
    return doc;
}

Result<std::string> render_pdf(const AreaTree& tree) {
    const PdfRenderConfig config{{}, 595276, 841890};
    auto doc = build_pdf_document(tree, config);
    if (!doc) return std::unexpected(std::move(doc.error()));
    return write_pdf(*doc);
}

}  // namespace korvo
