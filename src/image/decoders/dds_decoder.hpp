#pragma once
// No conversion lays out an external graphic: decode_image_size, its tests and a fuzz target use this.
// DirectDraw Surface decoding to 8-bit RGBA: uncompressed pixel formats
// given by bit masks (RGB, luminance, alpha) and the DXT1, DXT3 and DXT5
// block formats, in the classic header or under a DX10 header. Only the
// main surface (mip level 0 of the first face, slice or array element).
#include <cstdint>
#include <span>
#include <vector>

#include "types/error.hpp"

namespace korvo::decoders {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // 4 bytes per pixel, rows top to bottom
};

Result<RgbaImage> decode_dds_rgba(std::span<const std::uint8_t> bytes);

}  // namespace korvo::decoders
