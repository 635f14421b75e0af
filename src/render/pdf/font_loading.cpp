// Stand-in until embedded TrueType fonts are loaded: no font is ever
// recorded, so every text is drawn in the standard font.
#include "render/pdf/font_loading.hpp"

namespace korvo {

void load_embedded_fonts(const AreaTree&, const std::map<std::string, std::string>&,
                         std::vector<EmbeddedFont>&, std::vector<GlyphSet>&, FontIndexByFamily&) {}

}  // namespace korvo
