#pragma once
// No conversion makes image areas: image_info.* and PDF image objects use this for hand-built area trees.
// PNG header reading and decoding for the embedding writers (libpng behind
// one file). Errors are ConversionError::Other with the writers' texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "types/error.hpp"

namespace korvo {

// The PNG colour types, numbered as in the IHDR chunk.
enum class PngColorType : std::uint8_t {
    Gray = 0,
    Rgb = 2,
    Indexed = 3,
    GrayAlpha = 4,
    Rgba = 6,
};

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PngColorType color_type = PngColorType::Gray;
    std::uint8_t bit_depth = 0;
    bool interlaced = false;
};

// A decoded first frame: rows top to bottom, unfiltered and de-interlaced,
// samples as stored (no transformations: 16-bit samples big-endian, 1/2/4-bit
// samples packed, palette indices unexpanded, alpha kept).
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PngColorType color_type = PngColorType::Gray;
    std::uint8_t bit_depth = 0;
    std::size_t row_bytes = 0;
    std::vector<std::uint8_t> pixels;  // row_bytes * height bytes
};

// The most decoded sample bytes decode_png will allocate for one image.
inline constexpr std::uint64_t kMaxDecodedPngBytes = 536870912;  // 512 MiB

// Reads the chunks up to the first image data. libpng's own limits stay in
// force (1,000,000 pixels per side, 8 MB per ancillary chunk).
// Fails with "PNG decode error: {}" and libpng's text.
Result<PngHeader> read_png_header(std::span<const std::uint8_t> bytes);

// Decodes the first frame. Failures: "PNG decode error: {}" for the header
// and for a frame over kMaxDecodedPngBytes, "PNG: could not determine output
// buffer size" when the size overflows, "PNG frame error: {}" for the data.
// Callers that accept only some bit depths check read_png_header first, so
// that a refused depth is reported before damaged data.
Result<DecodedPng> decode_png(std::span<const std::uint8_t> bytes);

}  // namespace korvo
