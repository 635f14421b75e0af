/*
 * Tests read_image_info, which recognises PNG and JPEG input. It reports width, height, a colour
 * space name, the format, bits per component, and a separate copy of the input bytes. PNG inputs
 * come from the PNG fixture. JPEG inputs are built here from marker segments by put_segment,
 * frame_body and make_jpeg, so single header fields can be varied. Failures are checked by exact
 * or prefix message text through message_of.
 */
#include "image/image_info.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_fixture.hpp"

namespace korvo {
namespace {

using test::Bytes;
using test::make_png;
using test::PngSpec;

// Maps success to "(success)" and a non-Other error to "(not Other)". An exact-message check then
// fails with a readable value in either wrong case.
std::string message_of(const Result<ImageInfo>& r) {
    if (r) return "(success)";
    if (!r.error().is<err::Other>()) return "(not Other)";
    return r.error().as<err::Other>().message;
}

// A probe that read the whole file: its fields, eight bits per component,
// and the file's bytes kept as they are.
void expect_probed(const ImageInfo& info, ImageFormat format, std::uint32_t width, std::uint32_t height,
                   const std::string& color_space, const Bytes& file) {
    EXPECT_EQ(info.color_space, color_space);
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_EQ(info.format, format);
    // Callers pass 16-bit PNGs and 12- and 16-bit JPEGs through here too, so 8 is expected
    // whatever the source depth.
    EXPECT_EQ(info.bits_per_component, 8);
    EXPECT_EQ(info.data, file);
}

// ---- format recognition ----

TEST(ReadImageInfo, UnknownFormats) {
    // A GIF, seven JPEG-like bytes, a PNG signature that is short or wrong in its last byte, and
    // FF D8 followed by 00 all count as unknown rather than as a damaged file of a known kind.
    const Bytes png = make_png({});
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"seven JPEG-looking bytes", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A}},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"first seven PNG signature bytes", Bytes(png.begin(), png.begin() + 7)},
        {"PNG signature with last byte wrong", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B, 0, 0}},
        {"two JPEG bytes then other", {0xFF, 0xD8, 0x00, 0xFF, 0xDA, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(message_of(read_image_info(c.bytes)), "Unknown image format") << c.name;
    }
}

// ---- PNG ----

TEST(ReadImageInfo, PngColourTypesAndDepths) {
    const struct {
        int color_type;
        int bit_depth;
        const char* color_space;
    } cases[] = {
        {0, 1, "DeviceGray"},  {0, 2, "DeviceGray"},  {0, 4, "DeviceGray"},
        {0, 8, "DeviceGray"},  {0, 16, "DeviceGray"}, {4, 8, "DeviceGray"},
        {4, 16, "DeviceGray"}, {2, 8, "DeviceRGB"},   {2, 16, "DeviceRGB"},
        {6, 8, "DeviceRGB"},   {6, 16, "DeviceRGB"},
    };
    // Colour types 0 and 4 map to DeviceGray and types 2 and 6 to DeviceRGB. An alpha channel does
    // not change the space.
    for (const auto& c : cases) {
        const Bytes png = make_png({.width = 5, .height = 3, .color_type = c.color_type,
                                    .bit_depth = c.bit_depth});
        auto info = read_image_info(png);
        ASSERT_TRUE(info) << c.color_type << "/" << c.bit_depth << ": " << message_of(info);
        expect_probed(*info, ImageFormat::Png, 5, 3, c.color_space, png);
    }
}

TEST(ReadImageInfo, InterlacedPngProbesLikeAnyOther) {
    const Bytes png = make_png({.width = 9, .height = 10, .color_type = 6, .interlaced = true});
    auto info = read_image_info(png);
    ASSERT_TRUE(info) << message_of(info);
    EXPECT_EQ(info->color_space, "DeviceRGB");
    EXPECT_EQ(info->width, 9u);
    EXPECT_EQ(info->height, 10u);
}

TEST(ReadImageInfo, IndexedPngRefusedAtAnyDepthAndSize) {
    // Colour type 3 is refused with its own message at every legal palette depth, for both a
    // 1-pixel and a 300-pixel square.
    for (int depth : {1, 2, 4, 8}) {
        for (std::uint32_t side : {1u, 300u}) {
            const Bytes png = make_png({.width = side, .height = side, .color_type = 3, .bit_depth = depth});
            EXPECT_EQ(message_of(read_image_info(png)), "Indexed PNG images are not supported")
                << depth << " bits, " << side << " px";
        }
    }
}

TEST(ReadImageInfo, DamagedPngHeaders) {
    const Bytes good = make_png({.width = 4, .height = 4});
    // Signature followed by garbage.
    Bytes garbage(good.begin(), good.begin() + 8);
    // The values i * 7 + 3 give 40 varied bytes (3, 10, 17, ...) where the IHDR chunk should be.
    for (int i = 0; i < 40; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    // Cut inside the IHDR chunk.
    const Bytes truncated(good.begin(), good.begin() + 20);
    // A flipped bit in the IHDR data breaks its CRC.
    Bytes bad_crc = good;
    // The IHDR data starts at offset 16 (8 signature bytes, then length and type), so offset 18
    // lies in the width field and the stored CRC no longer matches.
    bad_crc[18] ^= 0x01;
    // Width 0 is not allowed.
    Bytes zero_width = test::make_png_header_only(0, 4, 2, 8);
    // Bit depth 3 does not exist.
    Bytes bad_depth = test::make_png_header_only(4, 4, 2, 3);

    // These four cases have no fixed message. Each must carry the decode-error prefix followed by
    // some detail text.
    for (const Bytes* b : {&garbage, &bad_crc, &zero_width, &bad_depth}) {
        const std::string m = message_of(read_image_info(*b));
        EXPECT_TRUE(m.starts_with("PNG decode error: ")) << m;
        EXPECT_GT(m.size(), std::string("PNG decode error: ").size()) << m;
    }
    // A cut inside IHDR gives one exact message, unlike the cases above.
    EXPECT_EQ(message_of(read_image_info(truncated)), "PNG decode error: unexpected end of data");
}

TEST(ReadImageInfo, PngSizeBeyondLibpngLimitIsADecodeError) {
    // libpng's own limit of 1,000,000 pixels per side stays in force.
    const Bytes png = test::make_png_header_only(1000001, 1, 0, 8);
    EXPECT_TRUE(message_of(read_image_info(png)).starts_with("PNG decode error: "));
}

TEST(ReadImageInfo, DataIsASeparateCopy) {
    Bytes png = make_png({.width = 2, .height = 2});
    auto info = read_image_info(png);
    ASSERT_TRUE(info);
    // Distinct addresses, and differing contents after the source is modified, show that info.data
    // holds its own bytes.
    EXPECT_NE(info->data.data(), png.data());
    png[20] ^= 0xFF;
    EXPECT_NE(info->data, png);
}

// ---- JPEG ----

// Marker segment FF <marker> with a length that counts itself.
void put_segment(Bytes& out, std::uint8_t marker, const Bytes& body) {
    out.push_back(0xFF);
    out.push_back(marker);
    // The two-byte big-endian length counts itself, hence body size plus 2.
    append_big_endian(out, 2, body.size() + 2);
    out.insert(out.end(), body.begin(), body.end());
}

// Lays out a frame header body: precision, then height before width, then the component count.
// Each component adds three bytes: an id from 1, sampling 0x22 for the first and 0x11 for the
// rest, and table 0. Three components give 6 + 9 = 15 bytes.
Bytes frame_body(int precision, int width, int height, int components) {
    Bytes b = {static_cast<std::uint8_t>(precision)};
    append_big_endian(b, 2, static_cast<std::uint32_t>(height));
    append_big_endian(b, 2, static_cast<std::uint32_t>(width));
    b.push_back(static_cast<std::uint8_t>(components));
    for (int i = 0; i < components; ++i) {
        b.push_back(static_cast<std::uint8_t>(i + 1));
        b.push_back(i == 0 ? 0x22 : 0x11);
        b.push_back(0);
    }
    return b;
}

const Bytes kApp0 = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};

// SOI, APP0, DQT, the frame, DHT, SOS and a little entropy data, EOI.
Bytes make_jpeg(std::uint8_t sof, int precision, int width, int height, int components) {
    Bytes j = {0xFF, 0xD8};
    put_segment(j, 0xE0, kApp0);
    put_segment(j, 0xDB, Bytes(65, 1));
    put_segment(j, sof, frame_body(precision, width, height, components));
    put_segment(j, 0xC4, Bytes(20, 0));
    put_segment(j, 0xDA, {1, 1, 0, 0, 63, 0});
    // The FF 00 pair is a stuffed data byte inside entropy data, not a marker.
    j.insert(j.end(), {0x12, 0x34, 0xFF, 0x00, 0x56});
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// Covers baseline, extended, progressive, lossless and arithmetic SOF markers. Component counts 1,
// 3 and 4 select Gray, RGB and CMYK regardless of precision. Height 65535 is the largest a
// two-byte field can state.
TEST(ReadImageInfo, JpegFrames) {
    const struct {
        std::uint8_t sof;
        int precision;
        int components;
        const char* color_space;
    } cases[] = {
        {0xC0, 8, 1, "DeviceGray"}, {0xC0, 8, 3, "DeviceRGB"},  {0xC0, 8, 4, "DeviceCMYK"},
        {0xC1, 12, 1, "DeviceGray"}, {0xC1, 12, 3, "DeviceRGB"}, {0xC2, 12, 4, "DeviceCMYK"},
        {0xC2, 8, 3, "DeviceRGB"},  {0xC3, 16, 1, "DeviceGray"}, {0xC3, 2, 1, "DeviceGray"},
        {0xC9, 8, 3, "DeviceRGB"},  {0xCF, 8, 1, "DeviceGray"},
    };
    for (const auto& c : cases) {
        const Bytes jpeg = make_jpeg(c.sof, c.precision, 640, 65535, c.components);
        auto info = read_image_info(jpeg);
        ASSERT_TRUE(info) << int(c.sof) << ": " << message_of(info);
        expect_probed(*info, ImageFormat::Jpeg, 640, 65535, c.color_space, jpeg);
    }
}

TEST(ReadImageInfo, JpegMarkersBeforeTheFrameAreSkipped) {
    // Fill bytes, a restart marker, a comment and a DRI segment.
    Bytes j = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xD0};
    put_segment(j, 0xFE, {'h', 'i'});
    put_segment(j, 0xDD, {0, 4});
    put_segment(j, 0xC0, frame_body(8, 3, 2, 3));
    auto info = read_image_info(j);
    ASSERT_TRUE(info) << message_of(info);
    EXPECT_EQ(info->width, 3u);
    EXPECT_EQ(info->height, 2u);
}

TEST(ReadImageInfo, JpegFailures) {
    const Bytes frame = frame_body(8, 16, 16, 3);
    const Bytes good = make_jpeg(0xC0, 8, 16, 16, 3);

    Bytes scan_first = {0xFF, 0xD8};
    put_segment(scan_first, 0xDA, {1, 1, 0, 0, 63, 0});
    put_segment(scan_first, 0xC0, frame);

    // The length 0x0100 claims 256 bytes, but only five body bytes follow.
    Bytes app_too_long = {0xFF, 0xD8, 0xFF, 0xE0, 0x01, 0x00, 'J', 'F', 'I', 'F', 0};
    // The DHT's declared length of 6 fits. After it, FF E0 is followed by only one length byte.
    Bytes length_cut = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x06, 0, 0, 0, 0, 0xFF, 0xE0, 0x00};
    // SOI (2), APP0 segment (4 + 14) and DQT segment (4 + 65), then ten bytes into the 19-byte
    // frame segment.
    Bytes frame_cut(good.begin(), good.begin() + 2 + 18 + 69 + 10);  // inside the frame segment

    // The comment segment ends after its 2-byte length, and the next byte, 0x12, is not FF.
    Bytes junk = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x02, 0x12, 0x34, 0x56, 0x78};
    Bytes ff00 = {0xFF, 0xD8, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes length_one = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0x00, 0x00};
    Bytes two_soi = {0xFF, 0xD8, 0xFF, 0xD8, 0x00, 0x00, 0x00, 0x00};

    Bytes bad_frame_len = {0xFF, 0xD8};
    Bytes short_frame = frame;
    short_frame.pop_back();
    // The frame segment length must be 8 + 3 x components. Dropping one body byte leaves it one
    // short.
    put_segment(bad_frame_len, 0xC0, short_frame);

    Bytes no_components = {0xFF, 0xD8};
    put_segment(no_components, 0xC0, frame_body(8, 16, 16, 0));
    Bytes zero_height = {0xFF, 0xD8};
    put_segment(zero_height, 0xC0, frame_body(8, 16, 0, 3));
    Bytes zero_width = {0xFF, 0xD8};
    put_segment(zero_width, 0xC0, frame_body(8, 0, 16, 3));
    Bytes bad_sampling = {0xFF, 0xD8};
    Bytes sampling_body = frame;
    // Index 7 is the first component's sampling byte (6 header bytes, then the id). 0x50 gives a
    // horizontal factor of 5, above the JPEG maximum of 4.
    sampling_body[7] = 0x50;
    put_segment(bad_sampling, 0xC0, sampling_body);

    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"scan before frame", scan_first, "Failed to read JPEG info: scan before the frame header"},
        {"segment past the end", app_too_long,
         "Failed to read JPEG info: segment runs past the end of the data"},
        {"frame cut short", frame_cut, "Failed to read JPEG info: segment runs past the end of the data"},
        {"length cut short", length_cut, "Failed to read JPEG info: truncated segment length"},
        {"unknown data", junk, "Failed to read JPEG info: expected a marker"},
        {"FF 00 is no marker", ff00, "Failed to read JPEG info: invalid marker"},
        {"length one", length_one, "Failed to read JPEG info: segment length too short"},
        {"second SOI", two_soi, "Failed to read JPEG info: repeated start-of-image marker"},
        {"frame length mismatch", bad_frame_len,
         "Failed to read JPEG info: frame header length does not match its component count"},
        {"no components", no_components, "Failed to read JPEG info: frame header has no components"},
        {"zero height", zero_height, "Failed to read JPEG info: frame height is zero"},
        {"zero width", zero_width, "Failed to read JPEG info: frame width is zero"},
        {"sampling factor 5", bad_sampling,
         "Failed to read JPEG info: invalid sampling factors in frame header"},
        {"two components", make_jpeg(0xC0, 8, 16, 16, 2), "Unsupported JPEG component count"},
        {"precision 1", make_jpeg(0xC3, 1, 16, 16, 1), "Unsupported JPEG sample precision"},
        {"precision 17", make_jpeg(0xC3, 17, 16, 16, 3), "Unsupported JPEG sample precision"},
    };
    // Errors from the marker walk carry the "Failed to read JPEG info: " prefix. Component count
    // and precision failures have bare messages.
    for (const auto& c : cases) {
        EXPECT_EQ(message_of(read_image_info(c.bytes)), c.message) << c.name;
    }
}

TEST(ReadImageInfo, JpegWithoutFrameHeader) {
    Bytes app_only = {0xFF, 0xD8};
    put_segment(app_only, 0xE0, kApp0);
    Bytes eoi_early = {0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x00, 0x00, 0x00};
    Bytes trailing_fill = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x02, 0xFF, 0xFF};
    // Input that ends before any frame header gives this one message, whether it runs out after an
    // APP segment, meets EOI, or ends in fill bytes.
    for (const Bytes* b : {&app_only, &eoi_early, &trailing_fill}) {
        EXPECT_EQ(message_of(read_image_info(*b)), "JPEG decoder info not available");
    }
}

}  // namespace
}  // namespace korvo
