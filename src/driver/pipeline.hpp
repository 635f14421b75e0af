#pragma once
// The one place where the driver reaches the conversion stages. Each call runs
// a whole sequence over an XSL-FO text and owns everything it builds.
#include <cstddef>
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace korvo {

// The PDF file's bytes.
Result<std::string> run_pdf(std::string_view fo_xml);
// The SVG document.
Result<std::string> run_svg(std::string_view fo_xml);
// The plain-text rendering.
Result<std::string> run_text(std::string_view fo_xml);
// Reads the document only; the number of nodes of its tree.
Result<std::size_t> run_validate(std::string_view fo_xml);

}  // namespace korvo
