#pragma once
// Line and column of a byte offset in a document, both counted from 1.
#include <cstddef>
#include <string_view>

#include "types/error.hpp"

namespace korvo::xml {

// A line ends at a line feed, at a carriage return followed by a line feed
// (one break), or at a lone carriage return. Columns count characters: the
// bytes of one UTF-8 sequence make one column. Offsets past the end count as
// the end. Costs a scan from the start: meant for error reports.
SourceLocation locate(std::string_view document, std::size_t offset);

}  // namespace korvo::xml
