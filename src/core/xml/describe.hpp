#pragma once
// How the parser's error descriptions name what they found.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvo::xml {

// "a space", "a line feed", "'x'", "U+0007", or "the byte 0xFF" for a byte
// that starts no valid UTF-8 character; `at_end` when pos is past the text.
std::string describe_found(std::string_view text, std::size_t pos,
                           std::string_view at_end = "the end of the input");

// The name in single quotes, shortened to its first 64 bytes (a whole
// character) with "..." after it when longer.
std::string quote_name(std::string_view name);

}  // namespace korvo::xml
