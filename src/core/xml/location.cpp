/*
 * Turns a byte offset into a one-based line and column by scanning every byte before it, counting
 * line breaks and the lead bytes of characters.
 */
#include "core/xml/location.hpp"

namespace korvo::xml {

SourceLocation locate(std::string_view document, std::size_t offset) {
    if (offset > document.size()) offset = document.size();
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(document[i]);
        if (c == '\r') {
            ++line;
            column = 1;
        } else if (c == '\n') {
            // The LF of a CRLF pair was already counted at its CR.
            if (i == 0 || document[i - 1] != '\r') {
                ++line;
                column = 1;
            }
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return SourceLocation{line, column};
}

}  // namespace korvo::xml
