#pragma once
// The layout context: standard-font metrics and the default page size.
// Built once per conversion; layout only reads it.
#include <string>
#include <unordered_map>

#include "layout/engine/font_metrics.hpp"
#include "types/length.hpp"

namespace korvo {

struct LayoutEngine {
    // 14 entries keyed by the standard font names, compared exactly.
    std::unordered_map<std::string, FontMetrics> fonts;
    Length page_width = kA4Width;
    Length page_height = kA4Height;

    // The metrics for `name`, or null for a name that is not a standard font.
    const FontMetrics* font(std::string_view name) const;
};

LayoutEngine new_layout_engine();

}  // namespace korvo
