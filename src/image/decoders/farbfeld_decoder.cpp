// Farbfeld: "farbfeld", width and height (32-bit big-endian), then 16-bit
// RGBA samples. The samples need no decoding; the image decodes when they
// are all there.
#include "image/decoders/byte_reader.hpp"
#include "image/decoders/format_decoders.hpp"

namespace korvo::decoders {

Result<ImageSize> decode_farbfeld(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes, 8);
    std::uint32_t width = 0, height = 0;
    if (!r.be32(width) || !r.be32(height)) return cannot_decode("Farbfeld", "truncated header");
    if (!fits_decoded_limit(width, height, 8)) return too_large();
    const std::uint64_t need = std::uint64_t{width} * height * 8;
    if (r.remaining() < need) return cannot_decode("Farbfeld", "truncated pixel data");
    return ImageSize{width, height};
}

}  // namespace korvo::decoders
