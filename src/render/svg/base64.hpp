#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace korvo {

// Standard alphabet with "=" padding and no line breaks.
void append_base64(std::string& out, std::span<const std::uint8_t> bytes);

}  // namespace korvo
