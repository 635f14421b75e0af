// Stand-in until text is drawn with embedded fonts: every text goes to the
// standard font.
#include "render/pdf/embedded_text.hpp"

namespace korvo {

bool write_embedded_text_object(std::string&, const std::optional<std::string>&, const FontIndexByFamily&,
                                std::string_view, Length, std::string_view, Length, Length) {
    return false;
}

}  // namespace korvo
