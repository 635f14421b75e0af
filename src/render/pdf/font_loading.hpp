#pragma once
// Every PDF conversion calls this with no font files, so it loads none; tests and a benchmark pass font files.
// The font pass of the document builder: loads the TrueType files that the
// configuration names for the font families the areas use.
#include <map>
#include <string>
#include <vector>

#include "layout/area/area_tree.hpp"
#include "render/pdf/model.hpp"
#include "render/pdf/resource_tables.hpp"

namespace korvo {

// For every area with a font family, in arena order: appends an
// EmbeddedFont and an empty GlyphSet per loaded file and records the family
// (lower case) in `font_index_by_family`. Never fails: a file that cannot be
// read or parsed is skipped. With an empty `font_files` it does nothing.
void load_embedded_fonts(const AreaTree& tree, const std::map<std::string, std::string>& font_files,
                         std::vector<EmbeddedFont>& fonts, std::vector<GlyphSet>& glyph_sets,
                         FontIndexByFamily& font_index_by_family);

}  // namespace korvo
