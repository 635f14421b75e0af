#pragma once
// The thirteen image formats that external graphics may use, recognised
// from their leading bytes.
#include <cstdint>
#include <optional>
#include <span>

namespace korvo {

enum class ImageKind : std::uint8_t {
    Png,
    Jpeg,
    Gif,
    WebP,
    Pnm,
    Tiff,
    Dds,
    Bmp,
    Ico,
    Hdr,
    OpenExr,
    Farbfeld,
    Qoi,
};

// The format the leading bytes announce, if any of the thirteen.
std::optional<ImageKind> sniff_image_kind(std::span<const std::uint8_t> bytes);

}  // namespace korvo
