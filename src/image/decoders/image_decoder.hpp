#pragma once
// No conversion lays out an external graphic (dispatch passes no parent): only tests and a fuzz target decode.
// Learns an external graphic's pixel size by decoding the image: the format
// is recognised from the leading bytes, and an image whose decoded pixels
// would take more than 512 MiB is refused from its header, before decoding.
//
// Multi-image files report one image, the one that is decoded:
// - GIF: the logical screen (canvas) size; the first frame is decoded.
// - Animated WebP: the canvas size; the first frame is decoded.
// - ICO: the largest entry (most pixels; the first of equals), at the size
//   its own PNG or BMP data states.
// - DDS: the main surface (mip level 0 of the first face, slice or array
//   element); other mip levels, faces and slices are not decoded.
// - TIFF: the first image (directory).
// - OpenEXR: the data window of the first part, at full resolution.
#include <cstdint>
#include <span>

#include "image/decoders/decode_result.hpp"
#include "image/decoders/image_kind.hpp"
#include "types/error.hpp"

namespace korvo {

// Decodes the whole image and reports its pixel size. Every failure is a
// ConversionError::Other with a plain message ("Unknown image format",
// "Image too large to decode", "Cannot decode {format} image: {reason}");
// callers that only need "cannot decode" treat them alike.
Result<ImageSize> decode_image_size(std::span<const std::uint8_t> bytes);

}  // namespace korvo
