#pragma once
// No conversion makes image areas: the SVG writer encodes the images of hand-built area trees (tests, golden check).
#include <cstdint>
#include <span>
#include <string>

namespace korvo {

// Standard alphabet with "=" padding and no line breaks.
void append_base64(std::string& out, std::span<const std::uint8_t> bytes);

}  // namespace korvo
