#pragma once
// No conversion makes image areas: the builder uses this for hand-built area trees (tests, benchmark, fuzz target).
// Image objects for PDF: JPEG data passed through, PNG samples decoded,
// stripped of alpha and re-compressed with zlib.
#include <cstdint>
#include <span>
#include <vector>

#include "render/pdf/model.hpp"
#include "types/error.hpp"

namespace korvo {

// Red, green and blue of the first width x height pixels of 8-bit RGBA
// samples (fewer when the samples run out).
std::vector<std::uint8_t> rgba_to_rgb(std::span<const std::uint8_t> samples, std::uint32_t width,
                                      std::uint32_t height);
// The grey byte of the first width x height pixels of 8-bit grey+alpha samples.
std::vector<std::uint8_t> gray_alpha_to_gray(std::span<const std::uint8_t> samples, std::uint32_t width,
                                             std::uint32_t height);

// The image object for the bytes of an image file. Fails with the probe's
// error ("Unknown image format", ...), "Only 8-bit PNG images are supported",
// the PNG decoder's errors, "Unexpected PNG data size: got {}, expected {}"
// or the compressor's.
Result<ImageXObject> make_image_xobject(std::span<const std::uint8_t> bytes);

}  // namespace korvo
