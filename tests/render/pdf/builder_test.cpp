// The document builder's passes over hand-built area trees: image objects,
// opacity states and pages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "image_fixture.hpp"
#include "render/pdf/builder.hpp"
#include "render/pdf/image_objects.hpp"
#include "render/pdf/writer.hpp"
#include "render/pdf/zlib_stream.hpp"
#include "support/hand_built_areas.hpp"
#include "support/png_fixture.hpp"

namespace korvo {
namespace {

using test::AreaTreeBuilder;
using test::Bytes;
using test::inflate_all;
using test::make_png;
using test::PngSpec;

// The builder stores image data as std::string while fixtures produce byte vectors, so samples are
// compared through this conversion byte for byte.
std::string as_string(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Gives the error's full text, which the tests match either exactly or by prefix.
std::string message_of(const ConversionError& e) { return fmt_conversion_error(e); }

// A tree whose only image area holds `bytes` and lies on no page.
AreaTree tree_with_image(const Bytes& bytes) {
    AreaTreeBuilder b;
    // With no parent the area lies on no page, yet the build still turns its content into an image
    // object, so decoding can be checked without any page content.
    b.add(std::nullopt, AreaType::Image, {0, 0, 10000, 10000}, {}, test::NewContent::image(bytes));
    return std::move(b.tree());
}

// With an empty tree and a default config, every field keeps its default: version 1.4, the fixed
// title, no optional metadata, no encryption or file id and no conformance level.
TEST(PdfBuilder, EmptyTreeGivesTheDefaultDocument) {
    auto doc = build_pdf_document(AreaTree{}, PdfRenderConfig{});
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->version, "1.4");
    EXPECT_EQ(doc->title, "KORVO Generated PDF");
    EXPECT_TRUE(doc->pages.empty());
    EXPECT_TRUE(doc->images.empty());
    EXPECT_TRUE(doc->ext_gstates.empty());
    EXPECT_TRUE(doc->fonts.empty());
    EXPECT_TRUE(doc->glyph_sets.empty());
    EXPECT_FALSE(doc->author || doc->subject || doc->creation_date || doc->language || doc->outlines ||
                 doc->encryption || doc->file_id);
    EXPECT_EQ(doc->conformance, PdfConformance::None);
}

// Going by the cases, a PngSpec gives width, height, PNG colour type, bit depth and interlacing.
TEST(PdfBuilder, PngSamplesAreDecodedStrippedAndCompressed) {
    struct Case {
        const char* name;
        PngSpec spec;
        Bytes pixels;
        const char* color_space;
        Bytes samples;
    };
    // Alpha bytes are dropped and only colour samples survive: grey and alpha {10, 255, 20, 128,
    // ...} keeps {10, 20, 30, 40}. The interlaced cases expect plain row order, so passes are
    // merged back before alpha is stripped.
    const Case cases[] = {
        {"grey", {3, 2, 0, 8, false}, {0, 1, 2, 3, 4, 250}, "DeviceGray", {0, 1, 2, 3, 4, 250}},
        {"grey and alpha", {2, 2, 4, 8, false}, {10, 255, 20, 128, 30, 0, 40, 127}, "DeviceGray", {10, 20, 30, 40}},
        {"truecolour", {2, 1, 2, 8, false}, {1, 2, 3, 4, 5, 6}, "DeviceRGB", {1, 2, 3, 4, 5, 6}},
        {"truecolour and alpha", {2, 1, 6, 8, false}, {1, 2, 3, 255, 4, 5, 6, 0}, "DeviceRGB", {1, 2, 3, 4, 5, 6}},
        {"interlaced grey and alpha",
         {3, 3, 4, 8, true},
         {1, 91, 2, 92, 3, 93, 4, 94, 5, 95, 6, 96, 7, 97, 8, 98, 9, 99},
         "DeviceGray",
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"interlaced truecolour",
         {3, 2, 2, 8, true},
         {11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63},
         "DeviceRGB",
         {11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63}},
    };
    for (const Case& c : cases) {
        const AreaTree tree = tree_with_image(make_png(c.spec, c.pixels));
        auto doc = build_pdf_document(tree, PdfRenderConfig{});
        ASSERT_TRUE(doc.has_value()) << c.name << ": " << message_of(doc.error());
        ASSERT_EQ(doc->images.size(), 1u) << c.name;
        const ImageXObject& image = doc->images[0];
        EXPECT_EQ(image.color_space, c.color_space) << c.name;
        EXPECT_EQ(image.filter, "FlateDecode") << c.name;
        EXPECT_EQ(image.width, c.spec.width) << c.name;
        EXPECT_EQ(image.height, c.spec.height) << c.name;
        EXPECT_EQ(image.bits_per_component, 8) << c.name;
        // After inflating, the stream must equal the bare samples, with no per-row filter byte: 3
        // by 2 grey gives exactly 6 bytes.
        EXPECT_EQ(inflate_all(image.data), as_string(c.samples)) << c.name;
    }
}

// JPEG bytes go into the object unchanged under DCTDecode. The component count picks the colour
// space: 1 gives DeviceGray, 3 gives DeviceRGB and 4 gives DeviceCMYK. The flat fixture is 8 by 8
// pixels.
TEST(PdfBuilder, JpegDataPassThrough) {
    struct Case {
        int components;
        const char* color_space;
    };
    for (const Case& c : {Case{1, "DeviceGray"}, Case{3, "DeviceRGB"}, Case{4, "DeviceCMYK"}}) {
        const Bytes jpeg = test::make_flat_jpeg(c.components);
        auto doc = build_pdf_document(tree_with_image(jpeg), PdfRenderConfig{});
        ASSERT_TRUE(doc.has_value()) << message_of(doc.error());
        ASSERT_EQ(doc->images.size(), 1u);
        const ImageXObject& image = doc->images[0];
        EXPECT_EQ(image.color_space, c.color_space);
        EXPECT_EQ(image.filter, "DCTDecode");
        EXPECT_EQ(image.data, as_string(jpeg));
        EXPECT_EQ(image.width, 8u);
        EXPECT_EQ(image.height, 8u);
        EXPECT_EQ(image.bits_per_component, 8);
    }
}

TEST(PdfBuilder, ImageFailuresEndTheBuild) {
    Bytes truncated = make_png(PngSpec{64, 64, 2, 8, false});
    truncated.resize(truncated.size() - 40);  // into the image data
    // Only the well-known PNG signature is intact, so the format is recognised and the failure
    // comes from the decoder, not from the unknown-format check.
    Bytes garbage = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes damaged_sixteen = make_png(PngSpec{4, 4, 2, 16, false});
    damaged_sixteen.resize(damaged_sixteen.size() - 20);
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;  // a prefix when it ends in ": "
    };
    // Messages ending in ": " carry decoder detail after them, so only their prefix is fixed. The
    // rest must match exactly, and 1-bit and 16-bit depths are refused alike.
    const Case cases[] = {
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "Unknown image format"},
        {"empty", {}, "Unknown image format"},
        {"16-bit truecolour", make_png(PngSpec{2, 2, 2, 16, false}), "Only 8-bit PNG images are supported"},
        {"16-bit grey and alpha", make_png(PngSpec{2, 2, 4, 16, false}), "Only 8-bit PNG images are supported"},
        {"1-bit grey", make_png(PngSpec{9, 2, 0, 1, false}), "Only 8-bit PNG images are supported"},
        // The depth is reported before anything about the samples.
        {"16-bit with damaged data", damaged_sixteen, "Only 8-bit PNG images are supported"},
        {"indexed", make_png(PngSpec{2, 2, 3, 8, false}), "Indexed PNG images are not supported"},
        {"damaged header", garbage, "PNG decode error: "},
        {"truncated data", truncated, "PNG frame error: "},
    };
    for (const Case& c : cases) {
        auto doc = build_pdf_document(tree_with_image(c.bytes), PdfRenderConfig{});
        ASSERT_FALSE(doc.has_value()) << c.name;
        // Every image failure is reported as err::Other and no document is returned.
        ASSERT_TRUE(doc.error().is<err::Other>()) << c.name;
        const std::string message = message_of(doc.error());
        // A prefix match also needs some detail after the prefix, so a bare "PNG decode error: "
        // would fail.
        if (c.message.ends_with(": ")) {
            EXPECT_TRUE(message.starts_with(c.message) && message.size() > c.message.size())
                << c.name << ": " << message;
        } else {
            EXPECT_EQ(message, c.message) << c.name;
        }
    }
}

// Of six areas only three yield objects: an image area with no content or text content gives none,
// and neither does a block holding image bytes. The same PNG bytes used twice still give two
// objects.
TEST(PdfBuilder, EveryImageAreaGetsItsOwnObjectInArenaOrder) {
    const Bytes png = make_png(PngSpec{1, 1, 0, 8, false}, {7});
    const Bytes jpeg = test::make_flat_jpeg(1);
    AreaTreeBuilder b;
    b.add(std::nullopt, AreaType::Image, {0, 0, 1000, 1000}, {}, test::NewContent::image(jpeg));  // on no page
    const AreaId page = b.page(100000, 100000);
    b.add(page, AreaType::Image, {0, 0, 1000, 1000}, {}, test::NewContent::image(png));
    b.add(page, AreaType::Image, {2000, 0, 1000, 1000}, {}, test::NewContent::image(png));
    b.add(page, AreaType::Image, {0, 0, 1000, 1000}, {}, test::NewContent::none());
    b.add(page, AreaType::Image, {0, 0, 1000, 1000}, {}, test::NewContent::text("not an image"));
    b.add(page, AreaType::Block, {0, 0, 1000, 1000}, {}, test::NewContent::image(png));
    auto doc = build_pdf_document(b.tree(), PdfRenderConfig{});
    ASSERT_TRUE(doc.has_value()) << message_of(doc.error());
    // Objects follow arena order, so the unpaged JPEG comes first and takes index 0.
    ASSERT_EQ(doc->images.size(), 3u);
    EXPECT_EQ(doc->images[0].filter, "DCTDecode");
    EXPECT_EQ(doc->images[1].filter, "FlateDecode");
    EXPECT_EQ(doc->images[2].filter, "FlateDecode");
    ASSERT_EQ(doc->pages.size(), 1u);
    // Names follow the object index, so the page draws Im1 and Im2. Lengths are thousandths of a
    // point and y is flipped: 100000 - 0 - 1000 = 99000 gives 99.000, and 1000 wide gives scale
    // 1.000.
    EXPECT_EQ(doc->pages[0].content,
              "q\n1.000 0 0 1.000 0.000 99.000 cm\n/Im1 Do\nQ\n"
              "q\n1.000 0 0 1.000 2.000 99.000 cm\n/Im2 Do\nQ\n");
}

// Each distinct opacity gets one state, and by_area maps each area to the index of its state. An
// opacity of 1, within an epsilon of 1, unset or NaN gets no state. Values outside 0..1 are kept
// as given, and each infinite value gets a state of its own.
TEST(PdfBuilder, OpacityStates) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<std::optional<double>> opacities;
        std::vector<double> states;
        std::vector<std::optional<std::size_t>> indices;
    };
    const Case cases[] = {
        {"shared and distinct", {0.5, 0.5, 0.25}, {0.5, 0.25}, {0, 0, 1}},
        {"opaque and unset make none", {1.0, std::nullopt, 1.0 - eps, 1.0 + eps}, {}, {{}, {}, {}, {}}},
        {"not a number makes none", {nan}, {}, {{}}},
        {"negative zero", {-0.0, 0.0}, {0.0}, {0, 0}},
        {"within an epsilon", {0.5, 0.5 + eps / 2, 0.25, 0.5 - eps / 2}, {0.5, 0.25}, {0, 0, 1, 0}},
        {"taken unchanged", {-0.5, 2.0, 0.0, -0.0}, {-0.5, 2.0, 0.0}, {0, 1, 2, 2}},
        {"infinite opacities match nothing", {inf, inf}, {inf, inf}, {0, 1}},
        // The second state lies below the first; a value near both takes the first.
        {"first matching state wins", {0.3, 0.3 - 0.9 * eps, 0.3 - 0.5 * eps}, {0.3, 0.3 - 0.9 * eps}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        AreaTreeBuilder b;
        std::vector<AreaId> ids;
        for (const auto& o : c.opacities) {
            Traits t;
            t.opacity = o;
            // The areas lie on no page, so this also shows the collection walks every area in the
            // arena.
            ids.push_back(b.add(std::nullopt, AreaType::Block, {0, 0, 0, 0}, t));
        }
        std::vector<ExtGState> states;
        AreaIndexTable by_area;
        collect_opacity_states(b.tree(), states, by_area);
        ASSERT_EQ(states.size(), c.states.size()) << c.name;
        for (std::size_t i = 0; i < states.size(); ++i) {
            // A stored alpha is never negative zero: -0.0 and 0.0 share one state holding +0.0.
            EXPECT_FALSE(std::signbit(states[i].fill_alpha) && states[i].fill_alpha == 0) << c.name;
            EXPECT_EQ(states[i].fill_alpha, c.states[i]) << c.name;
            EXPECT_EQ(states[i].stroke_alpha, c.states[i]) << c.name;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // An area without a state is absent from the table, which the case lists as an empty
            // index.
            auto it = by_area.find(ids[i]);
            const std::optional<std::size_t> got =
                it == by_area.end() ? std::nullopt : std::optional<std::size_t>(it->second);
            EXPECT_EQ(got, c.indices[i]) << c.name << " area " << i;
        }
    }
}

// Pages keep arena order and their own sizes. All three faded blocks share opacity 0.5, the
// unpaged one included, so there is a single state and both pages select GS0.
TEST(PdfBuilder, PagesInArenaOrderWithTheirOwnSizes) {
    AreaTreeBuilder b;
    Traits faded;
    faded.opacity = 0.5;
    faded.background_color = Color{255, 0, 0, 255};
    const AreaId first = b.page();
    b.add(first, AreaType::Block, {72000, 72000, 450000, 12000}, faded);
    b.add(std::nullopt, AreaType::Block, {0, 0, 1000, 1000}, faded);  // on no page: its state still counts
    const AreaId second = b.page(612000, 792000);
    b.add(second, AreaType::Block, {0, 0, 10000, 10000}, faded);
    auto doc = build_pdf_document(b.tree(), PdfRenderConfig{});
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->ext_gstates.size(), 1u);
    EXPECT_EQ(doc->ext_gstates[0].fill_alpha, 0.5);
    ASSERT_EQ(doc->pages.size(), 2u);
    EXPECT_EQ(doc->pages[0].width, 595276);
    EXPECT_EQ(doc->pages[0].height, 841890);
    // The rectangle's y is flipped against the page height: 841890 - 72000 - 12000 = 757890,
    // printed 757.890. Red 255 prints as 1.000.
    EXPECT_EQ(doc->pages[0].content,
              "q\n/GS0 gs\n1.000 0.000 0.000 rg\n72.000 757.890 450.000 12.000 re f\nQ\n");
    EXPECT_EQ(doc->pages[1].width, 612000);
    EXPECT_EQ(doc->pages[1].height, 792000);
    // On the 792000-high page, 792000 - 0 - 10000 gives 782.000.
    EXPECT_EQ(doc->pages[1].content, "q\n/GS0 gs\n1.000 0.000 0.000 rg\n0.000 782.000 10.000 10.000 re f\nQ\n");
}

TEST(PdfBuilder, PageFailureEndsTheBuild) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    const AreaId a = b.add(page, AreaType::Block, {0, 0, 1000, 1000});
    // A sibling link back to itself makes a cycle, which the page pass detects and reports instead
    // of looping.
    b[a].next_sibling = a;
    auto doc = build_pdf_document(b.tree(), PdfRenderConfig{});
    ASSERT_FALSE(doc.has_value());
    EXPECT_EQ(message_of(doc.error()), "Area links do not form a tree");
}

// render_pdf must give exactly the bytes of building and then writing, with links, text, an
// unpaged image and two pages in the tree.
TEST(PdfBuilder, RenderingDrawsPagesWhileWritingWithTheSameBytes) {
    AreaTreeBuilder b;
    Traits faded;
    faded.opacity = 0.5;
    faded.background_color = Color{255, 0, 0, 255};
    Traits linked;
    linked.link_destination = "http://example.com";
    const AreaId first = b.page();
    b.add(first, AreaType::Block, {72000, 72000, 450000, 12000}, faded);
    b.text(first, "to (the) web", {72000, 90000, 450000, 12000}, linked);
    b.add(std::nullopt, AreaType::Image, {0, 0, 1000, 1000}, {}, test::NewContent::image(test::make_flat_jpeg(3)));
    const AreaId second = b.page(612000, 792000);
    b.text(second, "second", {0, 0, 10000, 10000}, linked);
    auto doc = build_pdf_document(b.tree(), PdfRenderConfig{});
    ASSERT_TRUE(doc.has_value());
    auto written = write_pdf(*doc);
    ASSERT_TRUE(written.has_value());
    auto rendered = render_pdf(b.tree());
    ASSERT_TRUE(rendered.has_value());
    EXPECT_EQ(*rendered, *written);

    // A page that cannot be drawn fails the rendering as it fails the build.
    const AreaId a = b.add(second, AreaType::Block, {0, 0, 1000, 1000});
    // The same self-link as above, now on the second page.
    b[a].next_sibling = a;
    auto refused = render_pdf(b.tree());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(message_of(refused.error()), "Area links do not form a tree");
}

// The two counts multiply to the pixel count, capped by the bytes given. Asking 4 × 1 RGBA pixels
// of 12 bytes yields three pixels, 9 bytes, and 100 × 100 grey-and-alpha pixels yields 6.
TEST(PdfImageSamples, AlphaStripping) {
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(rgba_to_rgb(rgba, 3, 1), (std::vector<std::uint8_t>{1, 2, 3, 5, 6, 7, 9, 10, 11}));
    EXPECT_EQ(rgba_to_rgb(rgba, 2, 1), (std::vector<std::uint8_t>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(rgba_to_rgb(rgba, 0, 5), (std::vector<std::uint8_t>{}));
    // Never reads past the samples it is given.
    EXPECT_EQ(rgba_to_rgb(rgba, 4, 1).size(), 9u);
    EXPECT_EQ(gray_alpha_to_gray(rgba, 3, 2), (std::vector<std::uint8_t>{1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(gray_alpha_to_gray(rgba, 5, 0), (std::vector<std::uint8_t>{}));
    EXPECT_EQ(gray_alpha_to_gray(rgba, 100, 100).size(), 6u);
}

TEST(PdfZlibStream, CompressesAtLevelSixAcrossChunks) {
    // Larger than the compressor's working chunk, and poorly compressible.
    std::vector<std::uint8_t> data(3 * 1024 * 1024 + 17);
    // A linear congruential sequence gives data that deflate cannot shrink much. The top byte is
    // taken because the low bits of such a sequence repeat quickly.
    std::uint32_t x = 12345;
    for (auto& byte : data) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(x >> 24);
    }
    // At 3 MiB plus 17 bytes, the input spans several of the compressor's chunks.
    auto z = zlib_compress_stream(data, 6);
    ASSERT_TRUE(z.has_value());
    // 78 9C: deflate with a 32 KiB window at the default level, which 6 is.
    EXPECT_EQ(z->substr(0, 2), "\x78\x9C");
    EXPECT_EQ(inflate_all(*z), std::string(data.begin(), data.end()));

    // Empty input still yields a complete stream, which inflates to nothing.
    auto empty = zlib_compress_stream({}, 6);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(inflate_all(*empty), "");

    // zlib accepts levels 0 to 9 only, so 42 fails with a "Compression error: " message.
    auto bad = zlib_compress_stream(data, 42);
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(message_of(bad.error()).starts_with("Compression error: "));
}

}  // namespace
}  // namespace korvo
