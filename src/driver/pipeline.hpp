#pragma once
// The conversion sequences: the one place where the stages meet. Every
// output takes the same road (read the XSL-FO text into a tree, lay the tree
// out into areas) and then its own renderer. Each call owns everything it
// builds and keeps nothing.
#include <cstddef>
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace korvo {

// The PDF file's bytes.
Result<std::string> fo_to_pdf(std::string_view fo_xml);
// The SVG document.
Result<std::string> fo_to_svg(std::string_view fo_xml);
// The plain-text rendering.
Result<std::string> fo_to_text(std::string_view fo_xml);
// Reads the document only; the number of nodes of its tree.
Result<std::size_t> read_node_count(std::string_view fo_xml);

}  // namespace korvo
