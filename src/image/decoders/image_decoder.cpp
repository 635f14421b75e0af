#include "image/decoders/image_decoder.hpp"

#include <string>

#include "image/decoders/format_decoders.hpp"

namespace korvo {
namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    if (bytes.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(prefix[i])) return false;
    }
    return true;
}

bool is_pnm_space(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<ImageKind> sniff_image_kind(std::span<const std::uint8_t> bytes) {
    using namespace std::string_view_literals;
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n"sv)) return ImageKind::Png;
    if (starts_with(bytes, "\xFF\xD8\xFF"sv)) return ImageKind::Jpeg;
    if (starts_with(bytes, "GIF87a"sv) || starts_with(bytes, "GIF89a"sv)) return ImageKind::Gif;
    if (bytes.size() >= 12 && starts_with(bytes, "RIFF"sv) &&
        starts_with(bytes.subspan(8), "WEBP"sv)) {
        return ImageKind::WebP;
    }
    // Classic and BigTIFF, both byte orders.
    if (starts_with(bytes, "II*\0"sv) || starts_with(bytes, "MM\0*"sv) ||
        starts_with(bytes, "II+\0"sv) || starts_with(bytes, "MM\0+"sv)) {
        return ImageKind::Tiff;
    }
    if (starts_with(bytes, "DDS "sv)) return ImageKind::Dds;
    if (starts_with(bytes, "\0\0\1\0"sv)) return ImageKind::Ico;
    if (starts_with(bytes, "#?RADIANCE"sv) || starts_with(bytes, "#?RGBE"sv)) return ImageKind::Hdr;
    if (starts_with(bytes, "\x76\x2F\x31\x01"sv)) return ImageKind::OpenExr;
    if (starts_with(bytes, "farbfeld"sv)) return ImageKind::Farbfeld;
    if (starts_with(bytes, "qoif"sv)) return ImageKind::Qoi;
    if (starts_with(bytes, "BM"sv)) return ImageKind::Bmp;
    // P1 to P7 followed by white space.
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
        is_pnm_space(bytes[2])) {
        return ImageKind::Pnm;
    }
    return std::nullopt;
}

Result<ImageSize> decode_image_size(std::span<const std::uint8_t> bytes) {
    using namespace decoders;
    const auto kind = sniff_image_kind(bytes);
    if (!kind) return fail_other("Unknown image format");
    switch (*kind) {
        case ImageKind::Png:
        case ImageKind::Jpeg:
        case ImageKind::Gif:
        case ImageKind::Bmp:
            return decode_with_stb(*kind, bytes);
        // stb_image's readers of these two accept truncated data, and its
        // Radiance reader loops forever on some truncated run-length data:
        // both are ours.
        case ImageKind::Pnm: return decode_pnm(bytes);
        case ImageKind::Hdr: return decode_radiance_hdr(bytes);
        case ImageKind::WebP: return decode_webp(bytes);
        case ImageKind::Tiff: return decode_tiff(bytes);
        case ImageKind::OpenExr: return decode_openexr(bytes);
        case ImageKind::Farbfeld: return decode_farbfeld(bytes);
        case ImageKind::Qoi: return decode_qoi(bytes);
        case ImageKind::Dds: return decode_dds(bytes);
        case ImageKind::Ico: return decode_ico(bytes);
    }
    return fail_other("Unknown image format");
}

namespace decoders {

bool fits_decoded_limit(std::uint64_t width, std::uint64_t height, std::uint64_t bytes_per_pixel) {
    if (width == 0 || height == 0 || bytes_per_pixel == 0) return true;
    if (width > kMaxDecodedImageBytes / height) return false;
    return width * height <= kMaxDecodedImageBytes / bytes_per_pixel;
}

std::unexpected<ConversionError> cannot_decode(std::string_view format, std::string_view reason) {
    std::string m = "Cannot decode ";
    m += format;
    m += " image: ";
    m += reason;
    return fail_other(std::move(m));
}

std::unexpected<ConversionError> too_large() { return fail_other("Image too large to decode"); }

}  // namespace decoders
}  // namespace korvo
