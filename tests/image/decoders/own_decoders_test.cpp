// Pixel-level checks of the decoders that are ours, and regression cases for
// the checks placed in front of the libraries.
#include <gtest/gtest.h>

#include <string>

#include "image/decoders/dds_decoder.hpp"
#include "image/decoders/image_decoder.hpp"
#include "support/image_fixtures.hpp"

namespace korvo {
namespace {

using decoders::decode_dds_rgba;
using test::Bytes;
using test::bytes_of;

std::string describe(const Result<ImageSize>& r) {
    if (r) return std::to_string(r->width) + "x" + std::to_string(r->height);
    return r.error().is<err::Other>() ? r.error().as<err::Other>().message : "(not Other)";
}

Bytes pixel(const decoders::RgbaImage& img, std::uint32_t x, std::uint32_t y) {
    const auto* p = &img.pixels[(std::size_t{y} * img.width + x) * 4];
    return Bytes(p, p + 4);
}

constexpr std::uint32_t kFourCc = 0x4, kRgb = 0x40, kAlphaPixels = 0x1, kLuminance = 0x20000;

TEST(DdsDecoder, Dxt1FourAndThreeColourBlocks) {
    // Block 1: c0 pure red (F800) > c1 pure blue (001F): four colours.
    // Indices per pixel: row 0 = 0,1,2,3; other rows 0.
    // Block 2: c0 (001F) < c1 (F800): three colours and transparent black.
    Bytes data = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00,
                  0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
    auto img = decode_dds_rgba(test::dds_header(8, 4, kFourCc, test::fourcc("DXT1")) + data);
    ASSERT_TRUE(img);
    EXPECT_EQ(pixel(*img, 0, 0), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*img, 1, 0), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*img, 2, 0), (Bytes{170, 0, 85, 255}));
    EXPECT_EQ(pixel(*img, 3, 0), (Bytes{85, 0, 170, 255}));
    EXPECT_EQ(pixel(*img, 3, 3), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*img, 4, 0), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*img, 6, 0), (Bytes{127, 0, 127, 255}));
    EXPECT_EQ(pixel(*img, 7, 0), (Bytes{0, 0, 0, 0}));
}

TEST(DdsDecoder, Dxt3AndDxt5Alpha) {
    const Bytes colour = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};  // all white
    // DXT3: explicit 4-bit alpha, pixel 0 = 0x1, pixel 1 = 0xF.
    Bytes dxt3 = Bytes{0xF1, 0, 0, 0, 0, 0, 0, 0} + colour;
    auto a = decode_dds_rgba(test::dds_header(4, 4, kFourCc, test::fourcc("DXT3")) + dxt3);
    ASSERT_TRUE(a);
    EXPECT_EQ(pixel(*a, 0, 0), (Bytes{255, 255, 255, 17}));
    EXPECT_EQ(pixel(*a, 1, 0), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(pixel(*a, 2, 0), (Bytes{255, 255, 255, 0}));
    // DXT5 with a0 = 200 > a1 = 60: index 0 -> 200, 1 -> 60, 2 -> 180.
    // Pixel indices 0, 1, 2 packed as 3-bit fields: 0b010'001'000 = 0x88.
    Bytes dxt5 = Bytes{200, 60, 0x88, 0, 0, 0, 0, 0} + colour;
    auto b = decode_dds_rgba(test::dds_header(4, 4, kFourCc, test::fourcc("DXT5")) + dxt5);
    ASSERT_TRUE(b);
    EXPECT_EQ(pixel(*b, 0, 0)[3], 200);
    EXPECT_EQ(pixel(*b, 1, 0)[3], 60);
    EXPECT_EQ(pixel(*b, 2, 0)[3], 180);
    // a0 = 10 <= a1 = 20: index 6 is 0 and 7 is 255.
    Bytes dxt5b = Bytes{10, 20, 0x80 | 0x3E, 0x0F, 0, 0, 0, 0} + colour;  // pixels: 6? see below
    // Pixel 2 uses bits 6-8: 0b110 from 0xBE (bits 6,7 = 0b10) and bit 8 (0x0F bit 0 = 1) -> 0b110 = 6;
    // pixel 3 uses bits 9-11: 0x0F bits 1-3 = 0b111 = 7.
    auto c = decode_dds_rgba(test::dds_header(4, 4, kFourCc, test::fourcc("DXT5")) + dxt5b);
    ASSERT_TRUE(c);
    EXPECT_EQ(pixel(*c, 2, 0)[3], 0);
    EXPECT_EQ(pixel(*c, 3, 0)[3], 255);
}

TEST(DdsDecoder, MaskedPixelFormats) {
    // 16-bit RGB565 white and 16-bit A1R5G5B5 with alpha off.
    auto rgb565 = decode_dds_rgba(test::dds_header(2, 1, kRgb, 0, 16, 0xF800, 0x07E0, 0x001F) +
                                  Bytes{0xFF, 0xFF, 0x1F, 0x00});
    ASSERT_TRUE(rgb565);
    EXPECT_EQ(pixel(*rgb565, 0, 0), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(pixel(*rgb565, 1, 0), (Bytes{0, 0, 255, 255}));
    auto argb1555 = decode_dds_rgba(test::dds_header(1, 1, kRgb | kAlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F,
                                                     0x8000) +
                                    Bytes{0x00, 0x7C});
    ASSERT_TRUE(argb1555);
    EXPECT_EQ(pixel(*argb1555, 0, 0), (Bytes{255, 0, 0, 0}));
    // 8-bit luminance copies into red, green and blue.
    auto lum = decode_dds_rgba(test::dds_header(1, 1, kLuminance, 0, 8, 0xFF) + Bytes{0x40});
    ASSERT_TRUE(lum);
    EXPECT_EQ(pixel(*lum, 0, 0), (Bytes{0x40, 0x40, 0x40, 255}));
    // 24-bit BGR, two rows.
    auto bgr = decode_dds_rgba(test::dds_header(1, 2, kRgb, 0, 24, 0xFF0000, 0xFF00, 0xFF) +
                               Bytes{1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(bgr);
    EXPECT_EQ(pixel(*bgr, 0, 1), (Bytes{6, 5, 4, 255}));
}

TEST(DdsDecoder, Dx10Header) {
    Bytes dx10;
    append_little_endian(dx10, 4, 77);  // BC3
    append_little_endian(dx10, 4, 3);   // two-dimensional texture
    append_little_endian(dx10, 4, 0);
    append_little_endian(dx10, 4, 1);
    append_little_endian(dx10, 4, 0);
    const Bytes head = test::dds_header(4, 8, kFourCc, test::fourcc("DX10"));
    EXPECT_EQ(describe(decode_image_size(head + dx10 + Bytes(32, 0))), "4x8");
    EXPECT_EQ(describe(decode_image_size(head + dx10 + Bytes(31, 0))), "Cannot decode DDS image: truncated pixel data");
    Bytes volume = dx10;
    volume[4] = 4;
    EXPECT_EQ(describe(decode_image_size(head + volume + Bytes(32, 0))),
              "Cannot decode DDS image: not a two-dimensional texture");
    Bytes bc7 = dx10;
    bc7[0] = 98;
    EXPECT_EQ(describe(decode_image_size(head + bc7 + Bytes(32, 0))), "Cannot decode DDS image: unsupported DXGI format");
}

TEST(LibraryGuards, JpegHuffmanTableWithTooManyCodes) {
    // A DHT whose 16 counts add up to 16 x 255 codes: stb_image's table
    // builder would write past its arrays. Complete, and cut short.
    Bytes jpeg = test::write_jpeg(8, 8, 1);
    Bytes dht = {0xFF, 0xC4, 0x01, 0x13, 0x00};
    dht.insert(dht.end(), 16, 0xFF);
    Bytes complete = Bytes(jpeg.begin(), jpeg.begin() + 2) + dht + Bytes(0x0113 - 19, 0) +
                     Bytes(jpeg.begin() + 2, jpeg.end());
    EXPECT_EQ(describe(decode_image_size(complete)), "Cannot decode JPEG image: bad Huffman table");
    Bytes cut = Bytes(jpeg.begin(), jpeg.begin() + 2) + dht;
    EXPECT_EQ(describe(decode_image_size(cut)), "Cannot decode JPEG image: bad Huffman table");
}

TEST(LibraryGuards, BitmapRowsMustBeInTheFile) {
    const Bytes bmp = test::write_bmp(5, 4);
    // stb_image would fill the missing rows with zeros.
    for (std::size_t cut : {1u, 20u, 59u}) {
        const Bytes shorter(bmp.begin(), bmp.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(describe(decode_image_size(shorter)), "Cannot decode BMP image: truncated pixel data") << cut;
    }
    EXPECT_EQ(describe(decode_image_size(bmp)), "5x4");
    // An unknown compression value is still read as plain rows by stb_image,
    // so a tall claim must be backed by data too.
    Bytes odd = bmp;
    odd[22] = 0x03; odd[23] = 0x00; odd[24] = 0xFF; odd[25] = 0x00;  // height 16711683
    odd[33] = 0xDB;                                                  // compression 0xDB000000
    EXPECT_EQ(describe(decode_image_size(odd)), "Cannot decode BMP image: truncated pixel data");
}

TEST(LibraryGuards, TiffStripOutsideTheFile) {
    Bytes tiff = test::make_tiff(4, 4, 1);
    // StripOffsets is the sixth entry: value at 8 + 2 + 5 * 12 + 8.
    tiff[78] = 0xF0;
    EXPECT_EQ(describe(decode_image_size(tiff)), "Cannot decode TIFF image: truncated pixel data");
}

TEST(RadianceDecoder, ResolutionLineForms) {
    const Bytes pixels(4 * 6, 0x80);
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"-Y 2 +X 3", "3x2"},
        {"+Y 2 -X 3", "3x2"},
        {"+X 3 -Y 2", "3x2"},
        {"-Y 2 -Y 3", "Cannot decode Radiance HDR image: invalid resolution line"},
        {"-Y 2 +X", "Cannot decode Radiance HDR image: invalid resolution line"},
        {"-Y 2 +X 3 junk", "Cannot decode Radiance HDR image: invalid resolution line"},
        {"-Y 99999999999 +X 3", "Cannot decode Radiance HDR image: invalid resolution line"},
        {"-Y 0 +X 3", "Cannot decode Radiance HDR image: zero width or height"},
    };
    for (const auto& c : cases) {
        const Bytes file = bytes_of(std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n") + c.line + "\n") + pixels;
        EXPECT_EQ(describe(decode_image_size(file)), c.expected) << c.line;
    }
}

TEST(PnmDecoder, HeaderForms) {
    const struct {
        const char* name;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"comments everywhere", bytes_of("P5\n#a\n2#b\n#c\n 1 255\n") + Bytes{1, 2}, "2x1"},
        {"bitmap rows padded to bytes", bytes_of("P4 9 3\n") + Bytes(6, 0), "9x3"},
        {"bitmap one byte short", bytes_of("P4 9 3\n") + Bytes(5, 0), "Cannot decode PNM image: truncated pixel data"},
        {"16-bit greymap needs two bytes", bytes_of("P5 2 1 256\n") + Bytes(3, 0),
         "Cannot decode PNM image: truncated pixel data"},
        {"no byte after the header", bytes_of("P6 1 1 255"), "Cannot decode PNM image: truncated header"},
        {"maxval above 65535", bytes_of("P5 1 1 65536\n\1"), "Cannot decode PNM image: invalid maximum value"},
        {"zero width", bytes_of("P2 0 1 255\n"), "Cannot decode PNM image: zero width or height"},
        {"PAM without depth", bytes_of("P7\nWIDTH 1\nHEIGHT 1\nMAXVAL 255\nENDHDR\n\1"),
         "Cannot decode PNM image: incomplete header"},
        {"PAM without ENDHDR", bytes_of("P7\nWIDTH 1\nHEIGHT 1\n"), "Cannot decode PNM image: truncated header"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(decode_image_size(c.bytes)), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace korvo
