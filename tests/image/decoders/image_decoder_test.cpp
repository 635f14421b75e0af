/*
 * Checks decode_image_size and sniff_image_kind against fixtures built for each supported format.
 * Valid files must give their exact pixel size, and sniffing must work from the leading signature
 * bytes alone. Oversized header claims must be refused, and truncated or corrupt input must give
 * an error whose message begins "Cannot decode ". Every Result is turned into one string, either
 * "WxH" or the error message, so each check is a plain string comparison. Fixture builders come
 * from the support header, and a few cases patch single bytes of a built fixture to plant one bad
 * value.
 */
#include "image/decoders/image_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/image_fixtures.hpp"

namespace korvo {
namespace {

using test::Bytes;
using test::bytes_of;

// Collapses a Result into one string: "WxH" on success, the err::Other message on failure, or
// "(not Other)" for any other error kind. A test that expects a message therefore also fails if
// the error kind changes.
std::string describe(const Result<ImageSize>& r) {
    if (r) return std::to_string(r->width) + "x" + std::to_string(r->height);
    return r.error().is<err::Other>() ? r.error().as<err::Other>().message : "(not Other)";
}

// Produces the same "WxH" text that describe gives on success, so a size mismatch prints both
// sides as readable strings.
std::string size_text(std::uint32_t w, std::uint32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// Flag values passed to test::dds_header. The FourCC flag goes with a test::fourcc code, and the
// RGB flag goes with a bit count and channel masks, as the cases below pair them.
constexpr std::uint32_t kDdsFourCc = 0x4;
constexpr std::uint32_t kDdsRgb = 0x40;

// Each row pairs a built file with the size its header should yield. The GIF and animated WebP
// rows with a smaller frame check that the screen or canvas size is reported, not the frame's. PNM
// payloads are sized exactly. For P4 at width 9, each row pads to 2 bytes, so 2 rows take 4 bytes.
// For P5 with maxval 1023, each sample takes 2 bytes, so 3 x 2 x 2 = 12.
TEST(DecodeImageSize, EveryFormatReportsItsPixelSize) {
    const struct {
        const char* name;
        Bytes bytes;
        std::uint32_t width, height;
    } cases[] = {
        {"PNG", test::make_png({.width = 200, .height = 100, .color_type = 6}), 200, 100},
        {"PNG 16-bit grey", test::make_png({.width = 3, .height = 7, .color_type = 0, .bit_depth = 16}), 3, 7},
        {"PNG palette", test::make_png({.width = 9, .height = 2, .color_type = 3, .bit_depth = 4}), 9, 2},
        {"PNG interlaced", test::make_png({.width = 13, .height = 11, .interlaced = true}), 13, 11},
        {"JPEG colour", test::write_jpeg(33, 17, 3), 33, 17},
        {"JPEG grey", test::write_jpeg(8, 40, 1), 8, 40},
        {"GIF", test::make_gif(5, 3, 5, 3), 5, 3},
        {"GIF frame smaller than screen", test::make_gif(20, 10, 4, 4), 20, 10},
        {"WebP", test::write_webp(31, 9), 31, 9},
        {"WebP animation", test::write_animated_webp(40, 30, 10, 12), 40, 30},
        {"PNM P1", bytes_of("P1\n# comment\n3 2\n0 1 0\n101\n"), 3, 2},
        {"PNM P2", bytes_of("P2 2 2 65535 0 65535 1000 7\n"), 2, 2},
        {"PNM P3", bytes_of("P3\n1 2\n255\n1 2 3\n4 5 6\n"), 1, 2},
        {"PNM P4", bytes_of("P4\n9 2\n") + Bytes(4, 0xAA), 9, 2},
        {"PNM P5", bytes_of("P5 3 2 255\n") + Bytes(6, 1), 3, 2},
        {"PNM P5 16-bit", bytes_of("P5 3 2 1023\n") + Bytes(12, 1), 3, 2},
        {"PNM P6", bytes_of("P6\n2 2\n255\n") + Bytes(12, 9), 2, 2},
        {"PAM", bytes_of("P7\nWIDTH 2\nHEIGHT 3\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n") + Bytes(24, 3),
         2, 3},
        {"TIFF grey", test::make_tiff(6, 5, 1), 6, 5},
        {"TIFF RGB big-endian", test::make_tiff(4, 3, 3, true), 4, 3},
        {"DDS DXT1", test::dds_header(8, 4, kDdsFourCc, test::fourcc("DXT1")) + Bytes(16, 0x55), 8, 4},
        {"DDS DXT5 odd size", test::dds_header(5, 3, kDdsFourCc, test::fourcc("DXT5")) + Bytes(32, 0x55), 5, 3},
        {"DDS 24-bit", test::dds_header(3, 2, kDdsRgb, 0, 24, 0xFF0000, 0xFF00, 0xFF) + Bytes(18, 1), 3, 2},
        {"BMP", test::write_bmp(7, 5), 7, 5},
        {"ICO with PNG", test::make_ico({{16, 16, test::make_png({.width = 16, .height = 16, .color_type = 6})}}),
         16, 16},
        {"ICO with BMP", test::make_ico({{6, 4, test::bmp_as_ico_dib(test::write_bmp(6, 4))}}), 6, 4},
        {"Radiance HDR run-length", test::write_hdr(20, 6), 20, 6},
        {"Radiance HDR flat", test::write_hdr(5, 3), 5, 3},
        {"OpenEXR", test::make_exr(7, 4), 7, 4},
        {"Farbfeld", test::make_farbfeld(3, 4), 3, 4},
        {"QOI", bytes_of("qoif") + Bytes{0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0xC5, 0, 0, 0, 0, 0, 0, 0, 1}, 2, 3},
    };
    // All rows share one EXPECT, so the streamed case name is what ties a failure to its row.
    for (const auto& c : cases) {
        EXPECT_EQ(describe(decode_image_size(c.bytes)), size_text(c.width, c.height)) << c.name;
    }
}

TEST(DecodeImageSize, IcoDecodesItsLargestEntry) {
    const Bytes small = test::make_png({.width = 16, .height = 16});
    const Bytes large = test::make_png({.width = 48, .height = 40});
    const Bytes bmp = test::bmp_as_ico_dib(test::write_bmp(32, 32));
    // The 48x40 PNG has the largest area of the three entries, so it is chosen over the 32x32 BMP
    // listed after it.
    EXPECT_EQ(describe(decode_image_size(test::make_ico({{16, 16, small}, {48, 40, large}, {32, 32, bmp}}))), "48x40");
    // A stored 0 means 256, and the entry's own header gives the size.
    const Bytes big = test::make_png({.width = 256, .height = 256});
    EXPECT_EQ(describe(decode_image_size(test::make_ico({{32, 32, bmp}, {0, 0, big}}))), "256x256");
    // The largest entry decides, even when it is damaged.
    Bytes damaged = large;
    // Keeping 60 bytes leaves the PNG undecodable. The result must be that error, not a fallback
    // to the 16x16 entry.
    damaged.resize(60);
    // rfind with position 0 can only match at index 0, so comparing the result with 0 is a prefix
    // test on the error message.
    EXPECT_EQ(describe(decode_image_size(test::make_ico({{16, 16, small}, {48, 40, damaged}}))).rfind("Cannot decode", 0),
              0u);
}

// Most inputs are only the signature bytes, so recognition must not depend on a decodable body.
// Near misses must give nullopt: a RIFF container holding WAVE, an ICO header with type 2, "P8",
// "P6" followed by a non-space, and a four-byte start of the PNG signature.
TEST(DecodeImageSize, SniffingUsesTheLeadingBytesOnly) {
    const struct {
        const char* name;
        Bytes bytes;
        std::optional<ImageKind> kind;
    } cases[] = {
        {"PNG", test::make_png({}), ImageKind::Png},
        {"JPEG", {0xFF, 0xD8, 0xFF}, ImageKind::Jpeg},
        {"GIF87a", bytes_of("GIF87a"), ImageKind::Gif},
        {"GIF89a", bytes_of("GIF89a"), ImageKind::Gif},
        {"WebP", bytes_of("RIFF\1\2\3\4WEBP"), ImageKind::WebP},
        {"RIFF but not WebP", bytes_of("RIFF\1\2\3\4WAVE"), std::nullopt},
        {"TIFF little-endian", bytes_of(std::string("II*\0", 4)), ImageKind::Tiff},
        {"TIFF big-endian", bytes_of(std::string("MM\0*", 4)), ImageKind::Tiff},
        {"BigTIFF", bytes_of(std::string("II+\0", 4)), ImageKind::Tiff},
        {"DDS", bytes_of("DDS "), ImageKind::Dds},
        {"BMP", bytes_of("BM"), ImageKind::Bmp},
        {"ICO", {0, 0, 1, 0}, ImageKind::Ico},
        {"cursor", {0, 0, 2, 0}, std::nullopt},
        {"Radiance", bytes_of("#?RADIANCE\n"), ImageKind::Hdr},
        {"RGBE", bytes_of("#?RGBE\n"), ImageKind::Hdr},
        {"OpenEXR", {0x76, 0x2F, 0x31, 0x01}, ImageKind::OpenExr},
        {"Farbfeld", bytes_of("farbfeld"), ImageKind::Farbfeld},
        {"QOI", bytes_of("qoif"), ImageKind::Qoi},
        {"PNM P4", bytes_of("P4\n"), ImageKind::Pnm},
        {"PNM P7", bytes_of("P7 "), ImageKind::Pnm},
        {"P8 is no PNM", bytes_of("P8\n"), std::nullopt},
        {"P6 without space", bytes_of("P6x"), std::nullopt},
        {"TGA (no signature)", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"short PNG signature", {0x89, 'P', 'N', 'G'}, std::nullopt},
        {"text", bytes_of("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sniff_image_kind(c.bytes), c.kind) << c.name;
    }
    // Unrecognised input, including an empty buffer, gets its own "Unknown image format" message
    // rather than one with the "Cannot decode" prefix used for damaged files of a known kind.
    EXPECT_EQ(describe(decode_image_size(bytes_of("plain text, not an image"))), "Unknown image format");
    EXPECT_EQ(describe(decode_image_size({})), "Unknown image format");
}

// Headers claiming 40000 x 40000 pixels (or the most the format allows)
// are refused before anything is decoded or allocated.
TEST(DecodeImageSize, HugeClaimedSizesAreRefused) {
    // A bare SOF0 segment carrying 40000 for both sides, followed at once by EOI, with no tables
    // or scan data.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x9C, 0x40, 0x9C, 0x40, 3,
                  1,    0x22, 0,    2,    0x11, 0, 3,  0x11, 0};
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    Bytes gif = test::make_gif(40000, 40000, 1, 1);
    Bytes bmp = test::write_bmp(2, 2);
    bmp[18] = 0x40; bmp[19] = 0x9C; bmp[22] = 0x40; bmp[23] = 0x9C;  // width and height 40000
    Bytes tiff = test::make_tiff(2, 2, 3);
    // Width and height are the first two IFD entries' values (at 18 and 30).
    tiff[18] = 0x40; tiff[19] = 0x9C; tiff[30] = 0x40; tiff[31] = 0x9C;
    Bytes exr = test::make_exr(2, 2);
    // WebP is tested at 16384 per side rather than 40000, the case the note above covers with "the
    // most the format allows".
    const Bytes cases[] = {
        test::make_png_header_only(40000, 40000, 6, 8),
        jpeg,
        gif,
        test::webp_canvas_header(16384, 16384),
        bytes_of("P6 40000 40000 255\n"),
        bytes_of("P3 40000 40000 255\n1 2 3\n"),
        bytes_of("P7\nWIDTH 40000\nHEIGHT 40000\nDEPTH 3\nMAXVAL 255\nENDHDR\n"),
        tiff,
        test::dds_header(40000, 40000, kDdsFourCc, test::fourcc("DXT1")),
        bmp,
        test::make_ico({{0, 0, test::make_png_header_only(40000, 40000, 2, 8)}}),
        bytes_of("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 40000 +X 40000\n"),
        bytes_of("farbfeld") + Bytes{0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40},
        bytes_of("qoif") + Bytes{0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40, 4, 0},
    };
    // Every case is at least four bytes long, so streaming the first four bytes labels a failure
    // with the file's signature.
    for (const Bytes& c : cases) {
        EXPECT_EQ(describe(decode_image_size(c)), "Image too large to decode")
            << std::string(c.begin(), c.begin() + 4);
    }
}

TEST(DecodeImageSize, TruncatedImagesCannotBeDecoded) {
    const struct {
        const char* name;
        Bytes whole;
        std::size_t keep;  // bytes kept from the end's point of view: whole.size() - cut
    } cases[] = {
        {"PNG", test::make_png({.width = 30, .height = 30, .color_type = 2}), 40},
        {"WebP", test::write_webp(20, 20), 30},
        {"PNM P5", bytes_of("P5 3 2 255\n") + Bytes(6, 1), 1},
        {"PNM P3", bytes_of("P3\n1 2\n255\n1 2 3\n4 5 6\n"), 3},
        {"PNM P1", bytes_of("P1 3 2 010101"), 1},
        {"PAM", bytes_of("P7\nWIDTH 2\nHEIGHT 3\nDEPTH 4\nMAXVAL 255\nENDHDR\n") + Bytes(24, 3), 1},
        {"TIFF", test::make_tiff(6, 5, 1), 10},
        {"DDS", test::dds_header(8, 8, kDdsFourCc, test::fourcc("DXT1")) + Bytes(32, 0x55), 1},
        {"Radiance", test::write_hdr(20, 6), 5},
        {"OpenEXR", test::make_exr(7, 4), 10},
        {"Farbfeld", test::make_farbfeld(3, 4), 1},
        {"QOI end marker", bytes_of("qoif") + Bytes{0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0xC5, 0, 0, 0, 0, 0, 0, 0, 1}, 1},
        {"QOI pixels", bytes_of("qoif") + Bytes{0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0xC5, 0, 0, 0, 0, 0, 0, 0, 1}, 9},
        {"ICO", test::make_ico({{16, 16, test::make_png({.width = 16, .height = 16})}}), 30},
    };
    for (const auto& c : cases) {
        // Stops the case before the iterator arithmetic below could move before begin() when keep
        // is not smaller than the file.
        ASSERT_LT(c.keep, c.whole.size()) << c.name;
        // Removes c.keep bytes from the end. For "PNM P5" that is 17 - 1 = 16 bytes, one pixel
        // byte short. For "QOI pixels", 23 - 9 = 14 leaves only the header.
        const Bytes cut(c.whole.begin(), c.whole.end() - static_cast<std::ptrdiff_t>(c.keep));
        const std::string m = describe(decode_image_size(cut));
        EXPECT_EQ(m.rfind("Cannot decode ", 0), 0u) << c.name << ": " << m;
    }
}

TEST(DecodeImageSize, EveryPrefixOfEveryFormatFailsCleanly) {
    // Each cut point of a small file: never a crash, a hang or a wrong size.
    const Bytes files[] = {
        test::make_png({.width = 5, .height = 4, .color_type = 6}),
        test::write_jpeg(9, 9, 3),
        test::make_gif(6, 6, 6, 6),
        test::write_webp(6, 6),
        test::write_animated_webp(8, 8, 4, 4),
        test::make_tiff(3, 3, 3),
        test::dds_header(4, 4, kDdsFourCc, test::fourcc("DXT3")) + Bytes(16, 0x33),
        test::write_bmp(3, 3),
        test::make_ico({{4, 4, test::bmp_as_ico_dib(test::write_bmp(4, 4))}}),
        test::write_hdr(9, 2),
        test::make_exr(3, 2),
        test::make_farbfeld(2, 2),
        bytes_of("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n") + Bytes{7},
    };
    for (const Bytes& f : files) {
        // The whole file must decode first, because every prefix that succeeds is compared with
        // this result.
        const auto whole = decode_image_size(f);
        ASSERT_TRUE(whole) << describe(whole);
        for (std::size_t n = 0; n < f.size(); ++n) {
            // Views the first n bytes of the same buffer without copying. n runs from 0 to size -
            // 1, so every proper prefix is tried, including the empty one.
            const auto r = decode_image_size(std::span(f.data(), n));
            // JPEG and GIF decoders may show a cut-short image; then its size must be right.
            if (r) {
                EXPECT_EQ(*r, *whole) << "prefix " << n;
            }
        }
    }
}

TEST(DecodeImageSize, CorruptData) {
    Bytes png_bad_zlib = test::make_png({.width = 8, .height = 8});
    Bytes exr_bad_offsets = test::make_exr(3, 3);
    // The first offset in the table points past the end.
    const std::size_t table = exr_bad_offsets.size() - 3 * (8 + 18) - 3 * 8;
    // OpenEXR stores offsets as 8-byte little-endian values, so writing 0x7F into byte 6 makes the
    // first offset at least 0x7F << 48.
    exr_bad_offsets[table + 6] = 0x7F;
    // Each case starts a run-length scanline of width 8 (2, 2, then 0, 8) followed by a count
    // byte. A count of 0 is an empty literal, 128 + 9 is a run of nine in a row of eight, and 128
    // is a run of length zero.
    Bytes hdr_zero_run = bytes_of("#?RADIANCE\n\n-Y 1 +X 8\n") + Bytes{2, 2, 0, 8, 0};
    Bytes hdr_long_run = bytes_of("#?RADIANCE\n\n-Y 1 +X 8\n") + Bytes{2, 2, 0, 8, 128 + 9, 1};
    Bytes hdr_empty_run = bytes_of("#?RADIANCE\n\n-Y 1 +X 8\n") + Bytes{2, 2, 0, 8, 128, 1, 128, 1};
    Bytes tiff_bad_ifd = test::make_tiff(2, 2, 1);
    tiff_bad_ifd[4] = 0xF0;  // IFD offset past the end
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"PNG IDAT damaged", [&] {
             Bytes b = png_bad_zlib;
             // XOR with 0xA5 changes ten bytes starting at offset 45, past the 33 bytes of
             // signature and IHDR, so the size fields still read correctly.
             for (std::size_t i = 45; i < 55; ++i) b[i] ^= 0xA5;
             return b;
         }()},
        {"JPEG header only", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"GIF without image", bytes_of("GIF89a") + Bytes{1, 0, 1, 0, 0, 0, 0, 0x3B}},
        {"WebP junk", Bytes{'R', 'I', 'F', 'F', 32, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 20, 0, 0, 0} +
                          Bytes(20, 0x11)},
        {"PNM sample above maximum", bytes_of("P2 1 1 10 11\n")},
        {"PNM bitmap digit 2", bytes_of("P1 2 1 02")},
        {"PNM width overflows", bytes_of("P5 99999999999999999999 1 255\n")},
        {"PNM maxval 0", bytes_of("P5 1 1 0\n\1")},
        {"PAM unknown field", bytes_of("P7\nCOLOR 2\nENDHDR\n")},
        {"TIFF IFD past the end", tiff_bad_ifd},
        {"DDS unknown FourCC", test::dds_header(4, 4, kDdsFourCc, test::fourcc("ATI2")) + Bytes(16, 0)},
        {"DDS bad header size", [] {
             Bytes b = test::dds_header(4, 4, kDdsFourCc, test::fourcc("DXT1")) + Bytes(8, 0);
             // Byte 4 is the first byte of the header's own size field, right after the "DDS "
             // magic. The value 100 makes the field disagree with the fixed header size.
             b[4] = 100;
             return b;
         }()},
        {"DDS 12-bit pixels", test::dds_header(4, 4, kDdsRgb, 0, 12, 0xF00, 0xF0, 0xF) + Bytes(24, 0)},
        {"BMP junk", bytes_of("BM") + Bytes(60, 0xEE)},
        {"ICO without entries", {0, 0, 1, 0, 0, 0}},
        {"ICO entry outside the file", [] {
             Bytes b = test::make_ico({{1, 1, Bytes(4, 0)}});
             // Trimming two bytes leaves the directory claiming four data bytes when only two
             // remain.
             b.resize(b.size() - 2);
             return b;
         }()},
        {"Radiance zero literal", hdr_zero_run},
        {"Radiance run past the row", hdr_long_run},
        {"Radiance empty run", hdr_empty_run},
        {"Radiance bad resolution", bytes_of("#?RADIANCE\n\n+Q 1 +X 8\n") + Bytes(32, 1)},
        {"Radiance unknown FORMAT", bytes_of("#?RADIANCE\nFORMAT=foo\n\n-Y 1 +X 1\n") + Bytes(4, 1)},
        {"OpenEXR offset past the end", exr_bad_offsets},
        {"OpenEXR header junk", Bytes{0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0, 'x', 0, 'y', 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"QOI bad channels", bytes_of("qoif") + Bytes{0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"QOI run past the end", bytes_of("qoif") + Bytes{0, 0, 0, 1, 0, 0, 0, 1, 4, 0, 0xC1, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"QOI zero width", bytes_of("qoif") + Bytes{0, 0, 0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    // Only the prefix is fixed here. The streamed name and full message show which case failed and
    // how.
    for (const auto& c : cases) {
        const std::string m = describe(decode_image_size(c.bytes));
        EXPECT_EQ(m.rfind("Cannot decode ", 0), 0u) << c.name << ": " << m;
    }
    // The ICO entry size in the directory points at 4 bytes that are there
    // but hold no image.
    EXPECT_EQ(describe(decode_image_size(test::make_ico({{1, 1, Bytes(4, 0)}}))).rfind("Cannot decode ", 0), 0u);
}

TEST(DecodeImageSize, QoiOperations) {
    // Header 3x2 RGBA, then RGB, RGBA, INDEX, DIFF, LUMA and RUN ops for six
    // pixels. A wrong operand length shifts the stream off its end marker.
    Bytes q = bytes_of("qoif") + Bytes{0, 0, 0, 3, 0, 0, 0, 2, 4, 1};
    // The header is 14 bytes: magic, 4-byte width 3, 4-byte height 2, 4 channels and colour space
    // 1.
    q.insert(q.end(), {0xFE, 10, 20, 30});      // RGB
    q.insert(q.end(), {0xFF, 1, 2, 3, 4});      // RGBA
    q.insert(q.end(), {0x00});                  // INDEX 0
    q.insert(q.end(), {0x40 | 0x1B});           // DIFF
    q.insert(q.end(), {0x80 | 40, 0x88});       // LUMA
    q.insert(q.end(), {0xC0});                  // RUN of 1
    // Eight-byte end marker: seven zeros and a 1. The decoder must reach it exactly after the
    // sixth pixel.
    q.insert(q.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(describe(decode_image_size(q)), "3x2");
    Bytes short_luma = q;
    // The header (14), RGB (4), RGBA (5), INDEX (1), DIFF (1) and the LUMA tag (1) put the LUMA
    // operand at offset 26. Once it is erased, LUMA takes the RUN byte as its operand and the
    // first end-marker zero decodes as INDEX for pixel six. Only seven marker bytes then remain.
    short_luma.erase(short_luma.begin() + 14 + 4 + 5 + 1 + 1 + 1);  // drop the LUMA operand
    EXPECT_EQ(describe(decode_image_size(short_luma)), "Cannot decode QOI image: missing end marker");
}

}  // namespace
}  // namespace korvo
