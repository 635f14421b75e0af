/*
 * Gives the format decoders their shared size check and their two failures, each built by
 * fail_other from a plain message.
 */
#include "image/decoders/decode_result.hpp"

#include <string>
#include <utility>

namespace korvo::decoders {

bool fits_decoded_limit(std::uint64_t width, std::uint64_t height, std::uint64_t bytes_per_pixel) {
    if (width == 0 || height == 0 || bytes_per_pixel == 0) return true;
    // Dividing the limit by height before comparing keeps width × height from overflowing in the
    // line after.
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

}  // namespace korvo::decoders
