#pragma once
// What decoding an image gives: its pixel size, or a failure, "Cannot
// decode {format} image: {reason}" or "Image too large to decode", the
// latter for an image whose decoded pixels would take more than 512 MiB.
#include <cstdint>
#include <string_view>

#include "types/error.hpp"

namespace korvo {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The most bytes the decoded pixels of one image may take.
inline constexpr std::uint64_t kMaxDecodedImageBytes = 536870912;  // 512 MiB

namespace decoders {

// True when width x height pixels of bytes_per_pixel bytes fit the limit
// (computed without overflow).
bool fits_decoded_limit(std::uint64_t width, std::uint64_t height, std::uint64_t bytes_per_pixel);

// "Cannot decode {format} image: {reason}".
std::unexpected<ConversionError> cannot_decode(std::string_view format, std::string_view reason);
// "Image too large to decode".
std::unexpected<ConversionError> too_large();

}  // namespace decoders
}  // namespace korvo
