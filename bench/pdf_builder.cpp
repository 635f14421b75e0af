// The PDF document builder: page content of many areas, and the
// decode-strip-compress path of a large PNG.
// Prints one line per case: name, count, milliseconds.
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "layout/area/area_tree.hpp"
#include "render/pdf/builder.hpp"
#include "render/pdf/writer.hpp"

using namespace korvo;
using Clock = std::chrono::steady_clock;

static double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Pushes the area and links it under parent. The append's result is discarded, so the caller gets
// the new id either way.
static AreaId add(AreaTree& tree, AreaId parent, Area area) {
    const AreaId id = push_area(tree, std::move(area));
    (void)append_area_child(tree, parent, id);
    return id;
}

// Blocks with a background, borders and a text child, `per_page` per page.
static AreaTree text_pages(int pages, int per_page) {
    AreaTree tree;
    // Each page needs one page area plus, per block, the block and its text child: pages * (2 *
    // per_page + 1) areas, which is 200 * 1001 = 200,200 for main's call.
    tree.areas.reserve(static_cast<std::size_t>(pages) * (2 * per_page + 1));
    for (int p = 0; p < pages; ++p) {
        Area page(AreaType::Page);
        page.width = 595276;
        page.height = 841890;
        const AreaId page_id = push_area(tree, std::move(page));
        for (int i = 0; i < per_page; ++i) {
            Area block(AreaType::Block);
            block.x = 72000;
            // Blocks step 1000 units down from 72000 while each is 12000 high, so neighbouring
            // blocks overlap. The last of 500 starts at 72000 + 499 * 1000 = 571000.
            block.y = 72000 + i * 1000;
            block.width = 451276;
            block.height = 12000;
            Traits boxed;
            boxed.background_color = Color{240, 240, 240, 255};
            boxed.border_widths = Sides<Length>{500, 500, 500, 500};
            boxed.border_colors = Sides<Color>{};
            boxed.border_styles =
                Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::Dashed, BorderStyle::Solid, BorderStyle::Dotted};
            // Opacity here and letter spacing below depend only on i, so across all 100,000 blocks
            // there are just two distinct block styles and two text styles.
            boxed.opacity = (i % 4 == 0) ? 0.5 : 1.0;
            block.style = tree.intern(boxed);
            const AreaId block_id = add(tree, page_id, std::move(block));
            Area text(AreaType::Text);
            text.width = 451276;
            text.height = 12000;
            Traits spaced;
            spaced.letter_spacing = (i % 2) * 250;
            text.style = tree.intern(spaced);
            text.content = tree.text_content("The quick brown fox (jumps) over the lazy dog.");
            add(tree, block_id, std::move(text));
        }
    }
    return tree;
}

// A width x height RGBA PNG of smooth gradients, stored without compression.
static std::vector<std::uint8_t> big_png(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> raw;
    // Each row is one filter-type byte followed by width RGBA pixels, giving (width * 4 + 1) *
    // height bytes. For main's image that is 8193 * 2048 = 16,779,264.
    raw.reserve((static_cast<std::size_t>(width) * 4 + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        // PNG filter type 0 leaves the row's bytes as they are.
        raw.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The channels are x, y and x ^ y, each truncated to 8 bits, with full alpha.
            raw.insert(raw.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(x ^ y), 255});
        }
    }
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> idat(len);
    // compress2 writes a zlib stream at level 1 and sets len to its actual length, and idat is cut
    // to that length.
    compress2(idat.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 1);
    idat.resize(len);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(v >> s));
    };
    // A chunk is a big-endian data length, four type bytes, the data, and a big-endian CRC-32
    // taken over the type and data but not the length.
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        be32(static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {width, height}) {
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
    }
    // Bit depth 8 and colour type 6 (RGBA), followed by compression, filter and interlace methods
    // all 0.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return png;
}

int main() {
    const AreaTree text_tree = text_pages(200, 500);
    auto t0 = Clock::now();
    // This timing covers building the document only; serialization is timed separately below.
    auto doc = build_pdf_document(text_tree, PdfRenderConfig{});
    if (!doc) return 1;
    std::printf("build_pdf_document (text areas) %zu %.1f\n", text_tree.size(), ms_since(t0));
    std::size_t content = 0;
    // The page content streams are summed so the write_pdf line can show how much content it
    // serialized.
    for (const PdfPage& p : doc->pages) content += p.content.size();
    t0 = Clock::now();
    auto pdf = write_pdf(*doc);
    if (!pdf) return 1;
    std::printf("write_pdf (%zu content bytes) %zu %.1f\n", content, pdf->size(), ms_since(t0));

    AreaTree image_tree;
    Area page(AreaType::Page);
    page.width = 595276;
    page.height = 841890;
    const AreaId page_id = push_area(image_tree, std::move(page));
    Area image(AreaType::Image);
    image.width = 400000;
    image.height = 400000;
    // A 2048 x 2048 RGBA image is 16 MiB of pixel data before compression.
    image.content = image_tree.image_content(big_png(2048, 2048));
    add(image_tree, page_id, std::move(image));
    t0 = Clock::now();
    auto image_doc = build_pdf_document(image_tree, PdfRenderConfig{});
    if (!image_doc) return 1;
    // images[0] is the only image, and its data size is what the builder produced from the PNG.
    std::printf("build_pdf_document (2048x2048 RGBA PNG) 1 %.1f (%zu stream bytes)\n", ms_since(t0),
                image_doc->images[0].data.size());
    return 0;
}
