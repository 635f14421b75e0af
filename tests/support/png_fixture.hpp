/*
 * Builds complete PNG byte streams in memory. make_png writes the signature, an IHDR from a
 * PngSpec, a generated palette for indexed colour, one zlib-compressed IDAT and IEND. Every chunk
 * goes through put_png_chunk, which frames it with its length and CRC. Pixel rows come from the
 * caller or from pattern_pixels, sized by png_row_bytes, and are laid out either row by row or in
 * the seven Adam7 passes.
 */
#pragma once
// Builds PNG files by hand (zlib for the image data) for the image tests.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "types/byte_order.hpp"

namespace korvo::test {

using Bytes = std::vector<std::uint8_t>;

inline void put_text(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

inline void put_png_chunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts only the data, not the type or the CRC.
    append_big_endian(out, 4, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the four type bytes and the data, starting at `start`, but not the length
    // field.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    append_big_endian(out, 4, static_cast<std::uint32_t>(crc));
}

inline Bytes zlib_compress(const Bytes& raw) {
    // compressBound leaves room for the worst case. len is then shrunk to what compress2 wrote at
    // level 6.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(len);
    compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 6);
    out.resize(len);
    return out;
}

// Gives the samples per pixel for each PNG colour type: grey, RGB, palette index, grey with alpha,
// and RGBA. Any other type counts as one.
inline int png_channels(int color_type) {
    switch (color_type) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
    }
    return 1;
}

inline std::size_t png_row_bytes(std::uint32_t width, int color_type, int bit_depth) {
    // Rounds bits up to whole bytes. Width 3, RGB, depth 8 gives (3*3*8+7)/8 = 9. Width 5, grey,
    // depth 1 gives (5+7)/8 = 1.
    return (static_cast<std::size_t>(width) * png_channels(color_type) * bit_depth + 7) / 8;
}

// Deterministic sample bytes, row_bytes * height of them.
inline Bytes pattern_pixels(std::size_t row_bytes, std::uint32_t height) {
    Bytes px(row_bytes * height);
    // Each byte is i*37+11 cut to 8 bits, so the same size always gives the same bytes.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return px;
}

struct PngSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int color_type = 2;
    int bit_depth = 8;
    bool interlaced = false;  // Adam7; `pixels` must then be whole bytes per pixel
};

// `pixels`: the unfiltered rows, row_bytes each. Every row uses filter 0.
inline Bytes make_png(const PngSpec& spec, const Bytes& pixels) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    append_big_endian(ihdr, 4, spec.width);
    append_big_endian(ihdr, 4, spec.height);
    ihdr.push_back(static_cast<std::uint8_t>(spec.bit_depth));
    ihdr.push_back(static_cast<std::uint8_t>(spec.color_type));
    // Compression method 0 and filter method 0, the only ones PNG defines.
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(spec.interlaced ? 1 : 0);
    put_png_chunk(out, "IHDR", ihdr);
    if (spec.color_type == 3) {
        Bytes plte;
        // Writes one entry per possible index, 2^bit_depth of them. Entry i is (i, 255-i, 0x40).
        for (int i = 0; i < (1 << spec.bit_depth); ++i) {
            plte.push_back(static_cast<std::uint8_t>(i));
            plte.push_back(static_cast<std::uint8_t>(255 - i));
            plte.push_back(0x40);
        }
        put_png_chunk(out, "PLTE", plte);
    }
    const std::size_t row_bytes = png_row_bytes(spec.width, spec.color_type, spec.bit_depth);
    Bytes raw;
    if (!spec.interlaced) {
        for (std::uint32_t y = 0; y < spec.height; ++y) {
            // Each scanline starts with its filter type byte; 0 means no filtering.
            raw.push_back(0);
            raw.insert(raw.end(), pixels.begin() + y * row_bytes, pixels.begin() + (y + 1) * row_bytes);
        }
    } else {
        // Bytes per pixel. This is only exact for depths of 8 or more, hence the whole-bytes rule
        // for interlaced specs.
        const std::size_t bpp = row_bytes / spec.width;
        // Adam7 pass origins and steps: pass p visits columns x0+k*dx of rows y0+k*dy.
        static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
        static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            // A pass with no column inside the image is left out entirely. A pass with columns but
            // no rows adds nothing, because its y loop never runs.
            if (x0[p] >= static_cast<int>(spec.width)) continue;
            for (std::uint32_t y = y0[p]; y < spec.height; y += dy[p]) {
                raw.push_back(0);
                for (std::uint32_t x = x0[p]; x < spec.width; x += dx[p]) {
                    // Pixels are picked from the full-image rows, so the caller always supplies
                    // them uninterlaced.
                    auto at = pixels.begin() + y * row_bytes + x * bpp;
                    raw.insert(raw.end(), at, at + bpp);
                }
            }
        }
    }
    put_png_chunk(out, "IDAT", zlib_compress(raw));
    put_png_chunk(out, "IEND", {});
    return out;
}

inline Bytes make_png(const PngSpec& spec) {
    return make_png(spec, pattern_pixels(png_row_bytes(spec.width, spec.color_type, spec.bit_depth),
                                         spec.height));
}

// A PNG header only: signature, IHDR and an IDAT that holds nothing useful.
inline Bytes make_png_header_only(std::uint32_t width, std::uint32_t height, int color_type,
                                  int bit_depth) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    append_big_endian(ihdr, 4, width);
    append_big_endian(ihdr, 4, height);
    ihdr.push_back(static_cast<std::uint8_t>(bit_depth));
    ihdr.push_back(static_cast<std::uint8_t>(color_type));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    put_png_chunk(out, "IHDR", ihdr);
    // Compresses sixteen zero bytes, whatever the width and height say.
    put_png_chunk(out, "IDAT", zlib_compress(Bytes(16, 0)));
    put_png_chunk(out, "IEND", {});
    return out;
}

}  // namespace korvo::test
