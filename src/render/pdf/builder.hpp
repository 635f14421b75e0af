#pragma once
// The PDF document builder: an area tree to the document model that
// write_pdf serialises.
#include <string>

#include "layout/area/area_tree.hpp"
#include "render/pdf/model.hpp"
#include "render/pdf/resource_tables.hpp"
#include "types/error.hpp"

namespace korvo {

// Four passes over the areas in arena order: image objects (every image
// area with bytes, also one that no page shows), opacity states (one per
// distinct opacity), embedded fonts (from `config.font_files`), pages (one
// per page area, drawn by write_area_content). Fails with the first error
// of the image or page pass; nothing of a failed build is returned.
Result<PdfDocument> build_pdf_document(const AreaTree& tree, const PdfRenderConfig& config);

// The opacity pass alone: appends to `states` and records in `by_area`.
void collect_opacity_states(const AreaTree& tree, std::vector<ExtGState>& states, AreaIndexTable& by_area);

// The PDF conversion's last two steps, build_pdf_document with an empty
// font-file map and the A4 page size, then write_pdf, with the same bytes as
// their result; but each page is drawn when the writer reaches it, so that
// the contents of all pages never exist at once.
Result<std::string> render_pdf(const AreaTree& tree);

}  // namespace korvo
