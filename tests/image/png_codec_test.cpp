/*
 * Checks PNG decoding end to end by building images with the fixture's encoder and comparing what
 * decode_png and read_png_header return. The first tests cover round trips across colour types,
 * bit depths and interlacing. The rest feed damaged streams and check the error text: problems
 * inside the image data report a "PNG frame error: " prefix, while header problems and oversized
 * images report "PNG decode error: ". Every message is read through message_of, so an error of
 * another kind shows up as a placeholder instead of crashing the assertion.
 */
#include "image/png_codec.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/png_fixture.hpp"

namespace korvo {
namespace {

using test::Bytes;
using test::make_png;

// Returns the text of an err::Other error, or a fixed placeholder for any other kind, so failure
// output always has something to print.
std::string message_of(const ConversionError& e) {
    return e.is<err::Other>() ? e.as<err::Other>().message : "(not Other)";
}

// Each case pairs a colour type, depth and width with the row length it must give. For example,
// gray at depth 1 with width 13 uses 13 bits and so needs 2 bytes, while RGBA at depth 16 with
// width 3 uses 3 * 4 * 16 = 192 bits, which is 24 bytes.
TEST(DecodePng, SamplesComeBackAsStored) {
    const struct {
        int color_type;
        int bit_depth;
        std::uint32_t width;
        std::size_t row_bytes;
    } cases[] = {
        {0, 1, 13, 2},  {0, 2, 5, 2},   {0, 4, 3, 2},  {0, 8, 7, 7},   {0, 16, 3, 6},
        {2, 8, 4, 12},  {2, 16, 2, 12}, {3, 1, 9, 2},  {3, 8, 3, 3},   {4, 8, 3, 6},
        {4, 16, 2, 8},  {6, 8, 2, 8},   {6, 16, 3, 24},
    };
    for (const auto& c : cases) {
        const std::uint32_t height = 4;
        ASSERT_EQ(test::png_row_bytes(c.width, c.color_type, c.bit_depth), c.row_bytes);
        Bytes pixels = test::pattern_pixels(c.row_bytes, height);
        // Padding bits at the end of sub-byte rows are not samples; keep them 0.
        const std::size_t used_bits = std::size_t(c.width) * test::png_channels(c.color_type) * c.bit_depth;
        // Only rows whose bit count is not a multiple of 8 carry padding. For gray 1-bit width 13
        // that is 13 % 8 = 5 used bits, so the mask 0xFF << 3 keeps the top five bits of the last
        // byte. The cast drops the bits shifted above the byte.
        if (used_bits % 8 != 0) {
            for (std::uint32_t y = 0; y < height; ++y) {
                pixels[y * c.row_bytes + c.row_bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - used_bits % 8));
            }
        }
        const Bytes png = make_png({.width = c.width, .height = height, .color_type = c.color_type,
                                    .bit_depth = c.bit_depth},
                                   pixels);
        auto d = decode_png(png);
        ASSERT_TRUE(d) << c.color_type << "/" << c.bit_depth << ": " << message_of(d.error());
        EXPECT_EQ(d->width, c.width);
        EXPECT_EQ(d->height, height);
        EXPECT_EQ(static_cast<int>(d->color_type), c.color_type);
        EXPECT_EQ(d->bit_depth, c.bit_depth);
        EXPECT_EQ(d->row_bytes, c.row_bytes);
        EXPECT_EQ(d->pixels, pixels) << c.color_type << "/" << c.bit_depth;
    }
}

// Builds each image with interlacing and checks that the decoded rows equal the flat rows it was
// built from. The pixels are sized for depth 8 at width 11 and height 9.
TEST(DecodePng, InterlacedImagesAreDeinterlaced) {
    for (int color_type : {0, 2, 4, 6}) {
        const test::PngSpec spec{.width = 11, .height = 9, .color_type = color_type};
        const Bytes pixels = test::pattern_pixels(test::png_row_bytes(11, color_type, 8), 9);
        test::PngSpec interlaced = spec;
        interlaced.interlaced = true;
        auto d = decode_png(make_png(interlaced, pixels));
        ASSERT_TRUE(d) << message_of(d.error());
        EXPECT_EQ(d->pixels, pixels) << color_type;
    }
}

TEST(DecodePng, ReadHeaderReportsDepthAndInterlace) {
    auto h = read_png_header(make_png({.width = 3, .height = 2, .color_type = 4, .bit_depth = 16,
                                       .interlaced = true}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width, 3u);
    EXPECT_EQ(h->height, 2u);
    EXPECT_EQ(h->color_type, PngColorType::GrayAlpha);
    EXPECT_EQ(h->bit_depth, 16);
    EXPECT_TRUE(h->interlaced);
}

// Builds four broken streams. The first is cut 20 bytes into the IDAT payload. The second flips
// payload bytes 2 to 29, which breaks the chunk CRC. The third has a valid CRC around junk
// compressed data. The fourth holds too few rows for the IHDR it declares.
TEST(DecodePng, DamagedImageData) {
    const Bytes good = make_png({.width = 40, .height = 40, .color_type = 2});
    // The IDAT chunk starts right after the signature (8) and IHDR (25).
    const std::size_t idat = 33;

    Bytes cut(good.begin(), good.begin() + idat + 8 + 20);  // inside the IDAT data
    Bytes corrupt = good;
    // Replace the compressed data with junk and fix nothing else: the CRC
    // check fails first.
    for (std::size_t i = idat + 8 + 2; i < idat + 8 + 30; ++i) corrupt[i] ^= 0x5A;

    // Junk zlib data under a valid CRC.
    Bytes junk_stream = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // IHDR payload: width 4 and height 4, each as a four-byte field, then depth 8, colour type 2
    // and three zero bytes. That is a 4 x 4 RGB image with no interlace.
    Bytes ihdr;
    append_big_endian(ihdr, 4, 4);
    append_big_endian(ihdr, 4, 4);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    test::put_png_chunk(junk_stream, "IHDR", ihdr);
    test::put_png_chunk(junk_stream, "IDAT", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0x00, 0x12});
    test::put_png_chunk(junk_stream, "IEND", {});

    // Too little data for the rows the header claims.
    Bytes short_rows = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    test::put_png_chunk(short_rows, "IHDR", ihdr);
    // A 4 x 4 RGB image at depth 8 needs 4 rows of 1 filter byte plus 12 sample bytes, which is 52
    // bytes. Only 13 bytes are supplied, which is one row.
    test::put_png_chunk(short_rows, "IDAT", test::zlib_compress(Bytes(13, 0)));
    test::put_png_chunk(short_rows, "IEND", {});

    // Every failure must carry the frame-error prefix and also some detail after it.
    for (const Bytes* b : {&cut, &corrupt, &junk_stream, &short_rows}) {
        auto d = decode_png(*b);
        ASSERT_FALSE(d);
        const std::string m = message_of(d.error());
        EXPECT_TRUE(m.starts_with("PNG frame error: ")) << m;
        EXPECT_GT(m.size(), std::string("PNG frame error: ").size());
    }
    // The truncated stream is decoded again here to pin its exact message.
    auto d = decode_png(cut);
    ASSERT_FALSE(d);
    EXPECT_EQ(message_of(d.error()), "PNG frame error: unexpected end of data");
}

// The second size is exactly one RGBA row over the limit: 8192 * 16385 * 4 = 536,903,680 bytes,
// against 512 MiB = 536,870,912. The 32,768 extra bytes are 8192 * 4.
TEST(DecodePng, HugeDeclaredSizeRefusedBeforeAllocating) {
    // A few dozen bytes claiming 20000 x 20000 RGBA (1.6 GB), and just over
    // 512 MiB (8192 x 16385 x 4 bytes).
    for (auto [w, h] : {std::pair{20000u, 20000u}, std::pair{8192u, 16385u}}) {
        auto d = decode_png(test::make_png_header_only(w, h, 6, 8));
        ASSERT_FALSE(d);
        EXPECT_EQ(message_of(d.error()), "PNG decode error: the decoded image would take more than 512 MiB");
    }
}

TEST(DecodePng, HeaderErrorsUseTheDecodeErrorText) {
    // The signature is followed by a chunk that declares length 13 but has type JUNK instead of
    // IHDR, and then the data stops.
    Bytes garbage = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'J', 'U', 'N', 'K'};
    auto d = decode_png(garbage);
    ASSERT_FALSE(d);
    EXPECT_TRUE(message_of(d.error()).starts_with("PNG decode error: ")) << message_of(d.error());
}

}  // namespace
}  // namespace korvo
