#pragma once
#include <string>
#include <string_view>

#include "render/appender.hpp"

namespace korvo {

// "&", "<", ">", '"' and "'" as entity references ("&" first, so nothing is
// escaped twice). A character that XML 1.0 cannot hold (most controls,
// U+FFFE, U+FFFF, broken UTF-8; document text can carry them through
// character references and CDATA) becomes U+FFFD, so the output always
// stays well-formed. Used by the SVG writer and the PDF metadata packet.
std::string escape_xml(std::string_view text);
void append_escaped_xml(std::string& out, std::string_view text);
void append_escaped_xml(Appender& out, std::string_view text);

}  // namespace korvo
