/*
 * Turns the bytes of a JPEG or PNG file into an image XObject. make_image_xobject reads the format
 * first. A JPEG passes through unchanged, marked DCTDecode. A PNG goes to png_xobject, which
 * checks the header, decodes the image, drops any alpha channel through keep_leading_channels,
 * checks the sample count, and zlib-compresses the samples for FlateDecode.
 */
#include "render/pdf/image_objects.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "image/image_info.hpp"
#include "image/png_codec.hpp"
#include "render/pdf/zlib_stream.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

constexpr int kImageCompressionLevel = 6;

// Keeps the first `keep` bytes of every `stride`-byte pixel.
std::vector<std::uint8_t> keep_leading_channels(std::span<const std::uint8_t> samples, std::uint32_t width,
                                                std::uint32_t height, std::size_t stride, std::size_t keep) {
    const std::uint64_t wanted = static_cast<std::uint64_t>(width) * height;
    // The pixel count is capped by what the buffer holds. For 2×2 RGBA given 12 bytes, min(4, 3)
    // is 3 pixels and 9 output bytes. The size check in png_xobject then reports the shortfall.
    const std::size_t pixels = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, samples.size() / stride));
    std::vector<std::uint8_t> out(pixels * keep);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(samples.data() + i * stride, keep, out.data() + i * keep);
    }
    return out;
}

Result<ImageXObject> png_xobject(std::span<const std::uint8_t> bytes) {
    // The depth is refused before the data are decoded, so that a 16-bit
    // image reports its depth rather than anything about its samples.
    auto header = read_png_header(bytes);
    if (!header) return std::unexpected(std::move(header.error()));
    if (header->bit_depth != 8) return fail_other("Only 8-bit PNG images are supported");

    // channels counts the colour samples kept per pixel, after alpha is dropped.
    std::size_t channels = 0;
    const char* color_space = "";
    switch (header->color_type) {
        case PngColorType::Gray:
        case PngColorType::GrayAlpha:
            channels = 1;
            color_space = "DeviceGray";
            break;
        case PngColorType::Rgb:
        case PngColorType::Rgba:
            channels = 3;
            color_space = "DeviceRGB";
            break;
        case PngColorType::Indexed: return fail_other("Indexed PNG images are not supported");
    }

    auto decoded = decode_png(bytes);
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    std::vector<std::uint8_t> samples;
    // The conversion follows the decoder's colour type, not the header's.
    switch (decoded->color_type) {
        case PngColorType::Rgba: samples = rgba_to_rgb(decoded->pixels, decoded->width, decoded->height); break;
        case PngColorType::GrayAlpha:
            samples = gray_alpha_to_gray(decoded->pixels, decoded->width, decoded->height);
            break;
        default: samples = std::move(decoded->pixels); break;
    }
    // Releases the decoded buffer before compression, so only `samples` stays in memory.
    decoded->pixels = {};

    // Computed in 64 bits so large dimensions cannot overflow; a 100×50 RGB image expects 15000
    // bytes.
    const std::uint64_t expected = static_cast<std::uint64_t>(header->width) * header->height * channels;
    if (samples.size() != expected) {
        std::string message = "Unexpected PNG data size: got ";
        append_uint(message, samples.size());
        message += ", expected ";
        append_uint(message, expected);
        return fail_other(std::move(message));
    }

    auto compressed = zlib_compress_stream(samples, kImageCompressionLevel);
    if (!compressed) return std::unexpected(std::move(compressed.error()));
    // Bits per component are always 8, since the depth check above allows nothing else.
    return ImageXObject{color_space, "FlateDecode", std::move(*compressed), header->width,
                        header->height, 8};
}

}  // namespace

std::vector<std::uint8_t> rgba_to_rgb(std::span<const std::uint8_t> samples, std::uint32_t width,
                                      std::uint32_t height) {
    return keep_leading_channels(samples, width, height, 4, 3);
}

std::vector<std::uint8_t> gray_alpha_to_gray(std::span<const std::uint8_t> samples, std::uint32_t width,
                                             std::uint32_t height) {
    return keep_leading_channels(samples, width, height, 2, 1);
}

Result<ImageXObject> make_image_xobject(std::span<const std::uint8_t> bytes) {
    auto info = read_image_info(bytes);
    if (!info) return std::unexpected(std::move(info.error()));
    if (info->format == ImageFormat::Jpeg) {
        // The JPEG stream is copied unchanged, and DCTDecode has the reader decode it.
        return ImageXObject{std::move(info->color_space), "DCTDecode",
                            std::string(info->data.begin(), info->data.end()), info->width, info->height, 8};
    }
    // Frees the copy of the data held in `info`; the PNG path reads the original bytes again.
    info->data = {};
    return png_xobject(bytes);
}

}  // namespace korvo
