#pragma once
// Small images of every format, made by the tests: through the libraries'
// encoders where one is at hand (stb_image_write, libwebp), by hand
// otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "support/png_fixture.hpp"
#include "types/byte_order.hpp"

namespace korvo::test {

// stb_image_write: JPEG (3 or 1 components), BMP (24-bit), Radiance HDR
// (run-length encoded from width 8).
Bytes write_jpeg(int width, int height, int components);
Bytes write_bmp(int width, int height);
Bytes write_hdr(int width, int height);

// libwebp: a lossless still image, and the same frame as a one-frame
// animation on a larger canvas.
Bytes write_webp(int width, int height);
Bytes write_animated_webp(int canvas_width, int canvas_height, int frame_width, int frame_height);
// A VP8X header claiming the canvas size, without image data.
Bytes webp_canvas_header(std::uint32_t width, std::uint32_t height);

// GIF with a global palette of two colours and every pixel index 0.
Bytes make_gif(std::uint16_t screen_width, std::uint16_t screen_height, std::uint16_t frame_width,
               std::uint16_t frame_height);

// Uncompressed 8-bit TIFF in one strip; `samples` 1 (grey) or 3 (RGB).
Bytes make_tiff(std::uint32_t width, std::uint32_t height, int samples, bool big_endian = false);

// Uncompressed scanline OpenEXR with half channels B, G, R.
Bytes make_exr(int width, int height);

Bytes make_farbfeld(std::uint32_t width, std::uint32_t height);

// DDS header for the main surface followed by `data`.
Bytes dds_header(std::uint32_t width, std::uint32_t height, std::uint32_t pf_flags, std::uint32_t fourcc,
                 std::uint32_t bit_count = 0, std::uint32_t r = 0, std::uint32_t g = 0, std::uint32_t b = 0,
                 std::uint32_t a = 0);
constexpr std::uint32_t fourcc(const char (&s)[5]) { return load_le32(s); }

// ICO directory over the given images (PNG files or BMP DIBs), with the
// directory sizes given per entry (0 meaning 256).
struct IcoEntry {
    std::uint8_t width;
    std::uint8_t height;
    Bytes data;
};
Bytes make_ico(const std::vector<IcoEntry>& entries);
// A BMP file's DIB (file header dropped) with the height doubled and an
// AND mask appended, as ICO stores it.
Bytes bmp_as_ico_dib(const Bytes& bmp_file);

inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace korvo::test

namespace korvo {
inline test::Bytes operator+(test::Bytes a, const test::Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace korvo
