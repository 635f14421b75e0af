/*
 * Recognises an image format by comparing the first bytes with each format's signature in turn and
 * returning the first match, or nothing when none matches.
 */
#include "image/decoders/image_kind.hpp"

#include <string_view>

namespace korvo {
namespace {

// Byte-wise prefix test; input shorter than the prefix never matches.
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
    // The sv literals keep their embedded zero bytes in their length, which a plain C string would
    // cut off.
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n"sv)) return ImageKind::Png;
    if (starts_with(bytes, "\xFF\xD8\xFF"sv)) return ImageKind::Jpeg;
    if (starts_with(bytes, "GIF87a"sv) || starts_with(bytes, "GIF89a"sv)) return ImageKind::Gif;
    // The size test keeps subspan(8) within the input; the four bytes after RIFF are skipped.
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

}  // namespace korvo
