/*
 * Identifies PNG or JPEG from the leading bytes and fills ImageInfo from the header alone: pixel
 * size, PDF colour space and a copy of all the input bytes. PNG headers come from read_png_header
 * and JPEG frames from read_jpeg_frame; no pixels are decoded. Indexed PNGs, and JPEGs whose
 * component count or precision is unsupported, are refused with a text error.
 */
#include "image/image_info.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "image/jpeg_header.hpp"
#include "image/png_codec.hpp"

namespace korvo {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47,
                                                       0x0D, 0x0A, 0x1A, 0x0A};

Result<ImageInfo> probe_png(std::span<const std::uint8_t> bytes) {
    auto header = read_png_header(bytes);
    // The header error passes through unchanged.
    if (!header) return std::unexpected(std::move(header.error()));
    ImageInfo info;
    switch (header->color_type) {
        case PngColorType::Gray:
        case PngColorType::GrayAlpha:
            info.color_space = "DeviceGray";
            break;
        case PngColorType::Rgb:
        case PngColorType::Rgba:
            info.color_space = "DeviceRGB";
            break;
        case PngColorType::Indexed:
            // It is refused before any bytes are copied.
            return fail_other("Indexed PNG images are not supported");
        default:
            // libpng refuses any other type in the header; kept for safety.
            return fail_other("PNG decode error: invalid colour type");
    }
    // The copy is made only once the header is accepted; bits_per_component keeps its default.
    info.data.assign(bytes.begin(), bytes.end());
    info.width = header->width;
    info.height = header->height;
    info.format = ImageFormat::Png;
    return info;
}

Result<ImageInfo> probe_jpeg(std::span<const std::uint8_t> bytes) {
    auto frame = read_jpeg_frame(bytes);
    // An error means damaged data, while an empty value (no frame header before the data ended)
    // gets its own message.
    if (!frame) return fail_other("Failed to read JPEG info: " + frame.error());
    if (!frame->has_value()) return fail_other("JPEG decoder info not available");
    const JpegFrame& f = **frame;
    ImageInfo info;
    switch (f.components) {
        case 1: info.color_space = "DeviceGray"; break;
        case 3: info.color_space = "DeviceRGB"; break;
        case 4: info.color_space = "DeviceCMYK"; break;
        default: return fail_other("Unsupported JPEG component count");
    }
    // Only precisions from 2 to 16 bits are accepted.
    if (f.precision < 2 || f.precision > 16) return fail_other("Unsupported JPEG sample precision");
    info.data.assign(bytes.begin(), bytes.end());
    info.width = f.width;
    info.height = f.height;
    info.format = ImageFormat::Jpeg;
    return info;
}

}  // namespace

Result<ImageInfo> read_image_info(std::span<const std::uint8_t> bytes) {
    // The length check also keeps the 8-byte comparison and the three JPEG byte reads in range.
    if (bytes.size() < 8) return fail_other("Unknown image format");
    if (std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return probe_png(bytes);
    }
    // A JPEG is recognised by its start-of-image marker followed by another marker byte.
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return probe_jpeg(bytes);
    return fail_other("Unknown image format");
}

}  // namespace korvo
