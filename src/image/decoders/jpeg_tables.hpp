#pragma once
// A check of a JPEG file's Huffman table segments before it reaches
// stb_image, whose table builder writes past its arrays when a table
// declares more than 256 codes.
#include <cstdint>
#include <span>

namespace korvo::decoders {

// False when a complete DHT segment anywhere in the file is malformed.
bool jpeg_huffman_tables_sane(std::span<const std::uint8_t> bytes);

}  // namespace korvo::decoders
