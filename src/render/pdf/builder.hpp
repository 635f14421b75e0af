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

// The PDF conversion's last two steps: build_pdf_document with the default
// configuration, then write_pdf. The areas are released as soon as the
// document model exists, so that writing reuses their memory.
Result<std::string> render_pdf(AreaTree&& areas);

}  // namespace korvo
