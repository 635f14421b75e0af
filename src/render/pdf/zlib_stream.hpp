#pragma once
// No conversion reaches this: only image objects (image_objects.*) compress, and no conversion makes image areas.
// zlib compression for the PDF writer's image data (zlib behind one file).
#include <cstdint>
#include <span>
#include <string>

#include "types/error.hpp"

namespace korvo {

// `data` as one zlib stream (RFC 1950) at compression `level` (0 to 9).
// Fails with "Compression error: {}" while compressing or
// "Compression finish error: {}" while finishing, with zlib's text.
Result<std::string> zlib_compress_stream(std::span<const std::uint8_t> data, int level);

}  // namespace korvo
