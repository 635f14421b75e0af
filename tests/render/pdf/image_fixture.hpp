#pragma once
// Image files for the PDF builder tests: baseline JPEGs that decoders
// accept (every block flat mid-grey), and zlib inflation to check image data.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvo::test {

// A baseline JPEG of `components` (1 or 3; 4 gives a CMYK frame) 8-bit
// components, 8 x 8 pixels. The Huffman tables hold one one-bit code each
// (DC difference 0, end of block), so every block is "00" in the scan.
inline std::vector<std::uint8_t> make_flat_jpeg(int components) {
    std::vector<std::uint8_t> j = {0xFF, 0xD8};
    // Quantisation table 0, all ones.
    j.insert(j.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
    j.insert(j.end(), 64, 0x01);
    // Frame header.
    const auto frame_length = static_cast<std::uint8_t>(8 + 3 * components);
    j.insert(j.end(), {0xFF, 0xC0, 0x00, frame_length, 0x08, 0x00, 0x08, 0x00, 0x08,
                       static_cast<std::uint8_t>(components)});
    for (int c = 1; c <= components; ++c) j.insert(j.end(), {static_cast<std::uint8_t>(c), 0x11, 0x00});
    // DC table 0 and AC table 0: one code of length 1 for symbol 0.
    for (std::uint8_t table : {0x00, 0x10}) {
        j.insert(j.end(), {0xFF, 0xC4, 0x00, 0x14, table, 0x01});
        j.insert(j.end(), 15, 0x00);
        j.push_back(0x00);
    }
    // Scan header, all components interleaved.
    const auto scan_length = static_cast<std::uint8_t>(6 + 2 * components);
    j.insert(j.end(), {0xFF, 0xDA, 0x00, scan_length, static_cast<std::uint8_t>(components)});
    for (int c = 1; c <= components; ++c) j.insert(j.end(), {static_cast<std::uint8_t>(c), 0x00});
    j.insert(j.end(), {0x00, 0x3F, 0x00});
    // Two zero bits per block, padded with ones.
    const int bits = 2 * components;
    std::uint8_t scan = 0;
    for (int i = bits; i < 8; ++i) scan |= static_cast<std::uint8_t>(1u << (7 - i));
    j.push_back(scan);
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// The bytes a zlib stream holds; "<bad stream>" when it does not inflate.
inline std::string inflate_all(const std::string& stream) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "<bad stream>";
    std::string out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? out : "<bad stream>";
}

}  // namespace korvo::test
