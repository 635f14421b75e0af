#pragma once
// No conversion makes image areas: the PDF and SVG writers probe the images of hand-built area trees (tests, fuzz).
// What the PDF and SVG writers learn about image bytes before embedding
// them: the format (PNG or JPEG only), the pixel size and the PDF colour
// space, from the headers alone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "types/error.hpp"

namespace korvo {

enum class ImageFormat : std::uint8_t {
    Png = 0,
    Jpeg = 1,
};

struct ImageInfo {
    std::string color_space;  // "DeviceGray", "DeviceRGB" or "DeviceCMYK"
    std::vector<std::uint8_t> data;  // a copy of the probed bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ImageFormat format = ImageFormat::Png;
    std::uint8_t bits_per_component = 8;  // always 8, whatever the header says
};

// Fails with ConversionError::Other: "Unknown image format",
// "PNG decode error: {}", "Indexed PNG images are not supported",
// "Failed to read JPEG info: {}", "JPEG decoder info not available",
// "Unsupported JPEG component count", "Unsupported JPEG sample precision".
Result<ImageInfo> read_image_info(std::span<const std::uint8_t> bytes);

}  // namespace korvo
