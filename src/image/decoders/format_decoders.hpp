#pragma once
// The per-format decoders behind decode_image_size. Each one checks the
// decoded size against kMaxDecodedImageBytes from the header before it
// decodes, and fails with "Cannot decode {format} image: {reason}" or
// "Image too large to decode".
#include <cstdint>
#include <span>

#include "image/decoders/decode_result.hpp"
#include "image/decoders/image_kind.hpp"

namespace korvo::decoders {

// stb_image: Png, Jpeg, Gif, Bmp.
Result<ImageSize> decode_with_stb(ImageKind kind, std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_webp(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_tiff(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_openexr(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_farbfeld(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_qoi(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_dds(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_ico(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_pnm(std::span<const std::uint8_t> bytes);
Result<ImageSize> decode_radiance_hdr(std::span<const std::uint8_t> bytes);

}  // namespace korvo::decoders
