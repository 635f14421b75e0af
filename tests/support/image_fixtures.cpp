/*
 * Builds small image files in memory for the tests, either by handing a deterministic pixel buffer
 * from `gradient` to stb_image_write or libwebp, or by writing each container's headers and pixels
 * byte by byte. The stb writers stream their output through `append` into a `Bytes` passed as
 * context. The WebP builders wrap chunks with `put_riff_chunk` and `riff`, and the animated one
 * reuses the VP8L chunk of a still file made by `write_webp`. The remaining builders lay out GIF,
 * TIFF, OpenEXR, farbfeld, DDS and ICO structures directly, with every offset computed from the
 * sizes of the parts written before it.
 */
#include "support/image_fixtures.hpp"

#include <webp/encode.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>


namespace korvo::test {
namespace {

// stb_image_write callback: it may be called several times per file, and each call appends `size`
// bytes to the `Bytes` passed as context.
void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

Bytes gradient(int width, int height, int components) {
    // The width is widened to size_t before the product, so the byte count is not formed in int
    // arithmetic.
    Bytes px(static_cast<std::size_t>(width) * height * components);
    // A fixed pattern, so every run yields the same file; byte i is the low 8 bits of (i * 13) ^
    // (i >> 3), for example i = 8 gives 104 ^ 1 = 105.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i * 13) ^ (i >> 3));
    return px;
}

void put_riff_chunk(Bytes& out, const char* tag, const Bytes& data) {
    out.insert(out.end(), tag, tag + 4);
    append_little_endian(out, 4, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The size field excludes the pad byte that keeps chunks at even lengths: 3 data bytes give a
    // 12-byte chunk whose size field reads 3.
    if (data.size() % 2) out.push_back(0);
}

Bytes riff(const Bytes& chunks) {
    Bytes out = bytes_of("RIFF");
    // The RIFF size counts the "WEBP" form type plus the chunks, so the whole file is 8 bytes
    // longer than this value.
    append_little_endian(out, 4, static_cast<std::uint32_t>(chunks.size() + 4));
    put_text(out, "WEBP");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace

Bytes write_jpeg(int width, int height, int components) {
    Bytes out;
    const Bytes px = gradient(width, height, components);
    stbi_write_jpg_to_func(append, &out, width, height, components, px.data(), 90);
    return out;
}

Bytes write_bmp(int width, int height) {
    Bytes out;
    const Bytes px = gradient(width, height, 3);
    stbi_write_bmp_to_func(append, &out, width, height, 3, px.data());
    return out;
}

Bytes write_hdr(int width, int height) {
    Bytes out;
    std::vector<float> px(static_cast<std::size_t>(width) * height * 3);
    // Samples cycle through 0, 0.25, …, 1.5 by index modulo 7.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<float>(i % 7) * 0.25f;
    stbi_write_hdr_to_func(append, &out, width, height, 3, px.data());
    return out;
}

Bytes write_webp(int width, int height) {
    const Bytes px = gradient(width, height, 4);
    std::uint8_t* data = nullptr;
    // The stride is width * 4 for the tightly packed RGBA gradient; libwebp allocates `data`, so
    // it is copied out before WebPFree releases it.
    const std::size_t size = WebPEncodeLosslessRGBA(px.data(), width, height, width * 4, &data);
    Bytes out(data, data + size);
    WebPFree(data);
    return out;
}

Bytes webp_canvas_header(std::uint32_t width, std::uint32_t height) {
    // The flags byte and three reserved bytes are all zero, followed by the canvas size minus one
    // in 24 bits per side.
    Bytes vp8x = {0, 0, 0, 0};
    append_little_endian(vp8x, 3, width - 1);
    append_little_endian(vp8x, 3, height - 1);
    Bytes chunks;
    put_riff_chunk(chunks, "VP8X", vp8x);
    return riff(chunks);
}

Bytes write_animated_webp(int canvas_width, int canvas_height, int frame_width, int frame_height) {
    const Bytes still = write_webp(frame_width, frame_height);
    // The still file is RIFF header (12 bytes) + one VP8L chunk.
    const Bytes frame_chunk(still.begin() + 12, still.end());
    Bytes vp8x = {0x02, 0, 0, 0};  // animation flag
    append_little_endian(vp8x, 3, static_cast<std::uint32_t>(canvas_width - 1));
    append_little_endian(vp8x, 3, static_cast<std::uint32_t>(canvas_height - 1));
    Bytes anim = {0, 0, 0, 0, 0, 0};  // background colour, loop count
    Bytes anmf;
    append_little_endian(anmf, 3, 0);  // x / 2
    append_little_endian(anmf, 3, 0);  // y / 2
    append_little_endian(anmf, 3, static_cast<std::uint32_t>(frame_width - 1));
    append_little_endian(anmf, 3, static_cast<std::uint32_t>(frame_height - 1));
    append_little_endian(anmf, 3, 100);  // duration
    anmf.push_back(0);    // blending and disposal
    anmf.insert(anmf.end(), frame_chunk.begin(), frame_chunk.end());
    Bytes chunks;
    // Chunks are written VP8X, ANIM, ANMF, so the animation header precedes its single frame.
    put_riff_chunk(chunks, "VP8X", vp8x);
    put_riff_chunk(chunks, "ANIM", anim);
    put_riff_chunk(chunks, "ANMF", anmf);
    return riff(chunks);
}

Bytes make_gif(std::uint16_t screen_width, std::uint16_t screen_height, std::uint16_t frame_width,
               std::uint16_t frame_height) {
    Bytes g = bytes_of("GIF89a");
    append_little_endian(g, 2, screen_width);
    append_little_endian(g, 2, screen_height);
    // Logical screen: the 0x80 flag with size field 0 declares the two-entry global table that
    // follows.
    g.insert(g.end(), {0x80, 0, 0});            // global table of 2 colours
    g.insert(g.end(), {0, 0, 0, 255, 255, 255});
    // Image descriptor at position 0,0 with the frame size and no local table or interlace.
    g.push_back(0x2C);
    append_little_endian(g, 2, 0);
    append_little_endian(g, 2, 0);
    append_little_endian(g, 2, frame_width);
    append_little_endian(g, 2, frame_height);
    g.push_back(0);
    // LZW with minimum code size 2 (clear 4, end 5), 3-bit codes: a clear
    // before every two pixels keeps the code size from growing.
    g.push_back(2);
    Bytes data;
    std::uint32_t acc = 0;
    int bits = 0;
    // Packs 3-bit codes least significant bit first, flushing every completed byte; two pixels
    // give codes 4, 0, 0, 5, which leave the bytes 4 and 10.
    auto code = [&](std::uint32_t c) {
        acc |= c << bits;
        bits += 3;
        while (bits >= 8) {
            data.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    };
    const std::uint32_t pixels = std::uint32_t{frame_width} * frame_height;
    for (std::uint32_t i = 0; i < pixels; i += 2) {
        code(4);
        code(0);
        // An odd pixel count ends on a clear followed by a single index.
        if (i + 1 < pixels) code(0);
    }
    code(5);
    if (bits > 0) data.push_back(static_cast<std::uint8_t>(acc));
    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length; a zero
    // block then ends the data and 0x3B ends the file.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        g.push_back(static_cast<std::uint8_t>(n));
        g.insert(g.end(), data.begin() + i, data.begin() + i + n);
    }
    g.push_back(0);
    g.push_back(0x3B);
    return g;
}

Bytes make_tiff(std::uint32_t width, std::uint32_t height, int samples, bool big_endian) {
    const std::uint32_t strip = width * height * samples;
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    const std::uint32_t ifd_offset = 8;
    const std::uint32_t entries_count = 10;
    // The IFD holds a 2-byte count, 12 bytes per entry and a 4-byte next-IFD offset, so the extra
    // values begin at 8 + 2 + 120 + 4 = 134 and the strip at 140.
    const std::uint32_t bits_offset = ifd_offset + 2 + entries_count * 12 + 4;
    const std::uint32_t data_offset = bits_offset + 6;
    // Entries are listed in ascending tag order; a three-sample count does not fit in the 4-byte
    // value field, so that entry points at `bits_offset` instead.
    const Entry entries[entries_count] = {
        {256, 4, 1, width},
        {257, 4, 1, height},
        {258, 3, static_cast<std::uint32_t>(samples), samples == 1 ? 8u : bits_offset},
        {259, 3, 1, 1},
        {262, 3, 1, samples == 1 ? 1u : 2u},
        {273, 4, 1, data_offset},
        {277, 3, 1, static_cast<std::uint32_t>(samples)},
        {278, 4, 1, height},
        {279, 4, 1, strip},
        {284, 3, 1, 1},
    };
    Bytes t = big_endian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    auto u16 = [&](std::uint16_t v) {
        if (big_endian) append_big_endian(t, 2, v);
        else append_little_endian(t, 2, v);
    };
    auto u32 = [&](std::uint32_t v) {
        if (big_endian) append_big_endian(t, 4, v);
        else append_little_endian(t, 4, v);
    };
    u16(42);
    u32(ifd_offset);
    u16(entries_count);
    for (const Entry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == 3 && e.count == 1) {  // a SHORT sits in the first two bytes
            u16(static_cast<std::uint16_t>(e.value));
            u16(0);
        } else {
            u32(e.value);
        }
    }
    // A next-IFD offset of zero marks a single image; the three 8s follow at offset 134 even for
    // grey, which keeps the strip at the offset its entry states.
    u32(0);
    u16(8);
    u16(8);
    u16(8);
    Bytes px = gradient(static_cast<int>(width), static_cast<int>(height), samples);
    t.insert(t.end(), px.begin(), px.end());
    return t;
}

Bytes make_exr(int width, int height) {
    // After the leading eight bytes, each attribute is written as name, NUL, type, NUL, a 4-byte
    // size and the value.
    Bytes e = {0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0};
    auto attr = [&](const char* name, const char* type, const Bytes& value) {
        put_text(e, name);
        e.push_back(0);
        put_text(e, type);
        e.push_back(0);
        append_little_endian(e, 4, static_cast<std::uint32_t>(value.size()));
        e.insert(e.end(), value.begin(), value.end());
    };
    Bytes channels;
    for (const char* name : {"B", "G", "R"}) {
        put_text(channels, name);
        channels.push_back(0);
        // Each channel entry holds its name and NUL, the pixel type, four zero bytes, and x and y
        // sampling of 1.
        append_little_endian(channels, 4, 1);  // half
        channels.insert(channels.end(), {0, 0, 0, 0});
        append_little_endian(channels, 4, 1);
        append_little_endian(channels, 4, 1);
    }
    channels.push_back(0);
    Bytes window;
    append_little_endian(window, 4, 0);
    append_little_endian(window, 4, 0);
    append_little_endian(window, 4, static_cast<std::uint32_t>(width - 1));
    append_little_endian(window, 4, static_cast<std::uint32_t>(height - 1));
    Bytes one;
    append_little_endian(one, 4, 0x3F800000);
    attr("channels", "chlist", channels);
    attr("compression", "compression", {0});
    attr("dataWindow", "box2i", window);
    attr("displayWindow", "box2i", window);
    attr("lineOrder", "lineOrder", {0});
    attr("pixelAspectRatio", "float", one);
    attr("screenWindowCenter", "v2f", Bytes(8, 0));
    attr("screenWindowWidth", "float", one);
    // A zero byte closes the header; the offset table of one 8-byte entry per line follows it.
    e.push_back(0);
    const std::uint32_t line_bytes = static_cast<std::uint32_t>(width) * 3 * 2;
    // The first chunk starts right after the table, and each chunk is 8 bytes of line number and
    // size plus its data; width 2 gives 12 data bytes, so the offsets step by 20.
    const std::uint64_t first_chunk = e.size() + std::uint64_t(height) * 8;
    for (int y = 0; y < height; ++y) append_little_endian(e, 8, first_chunk + std::uint64_t(y) * (8 + line_bytes));
    for (int y = 0; y < height; ++y) {
        append_little_endian(e, 4, static_cast<std::uint32_t>(y));
        append_little_endian(e, 4, line_bytes);
        for (std::uint32_t i = 0; i < line_bytes / 2; ++i) append_little_endian(e, 2, 0x3C00);  // 1.0
    }
    return e;
}

Bytes make_farbfeld(std::uint32_t width, std::uint32_t height) {
    Bytes f = bytes_of("farbfeld");
    append_big_endian(f, 4, width);
    append_big_endian(f, 4, height);
    // 8 bytes per pixel after the 16-byte header, each byte 0x7F.
    f.resize(f.size() + std::size_t{width} * height * 8, 0x7F);
    return f;
}

Bytes dds_header(std::uint32_t width, std::uint32_t height, std::uint32_t pf_flags, std::uint32_t fourcc_code,
                 std::uint32_t bit_count, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    // Writes the header alone (4 + 124 bytes, matching the size field that follows); the caller
    // appends any surface data.
    Bytes d = bytes_of("DDS ");
    append_little_endian(d, 4, 124);
    append_little_endian(d, 4, 0x1007);  // caps, height, width, pixel format
    append_little_endian(d, 4, height);
    append_little_endian(d, 4, width);
    append_little_endian(d, 4, 0);
    append_little_endian(d, 4, 0);
    append_little_endian(d, 4, 1);
    for (int i = 0; i < 11; ++i) append_little_endian(d, 4, 0);
    append_little_endian(d, 4, 32);
    append_little_endian(d, 4, pf_flags);
    append_little_endian(d, 4, fourcc_code);
    append_little_endian(d, 4, bit_count);
    append_little_endian(d, 4, r);
    append_little_endian(d, 4, g);
    append_little_endian(d, 4, b);
    append_little_endian(d, 4, a);
    append_little_endian(d, 4, 0x1000);
    for (int i = 0; i < 4; ++i) append_little_endian(d, 4, 0);
    return d;
}

Bytes make_ico(const std::vector<IcoEntry>& entries) {
    Bytes ico = {0, 0, 1, 0};
    append_little_endian(ico, 2, static_cast<std::uint16_t>(entries.size()));
    // Image data starts after the 6-byte header and 16 bytes per directory entry; two entries put
    // the first image at offset 38, and each later one at the previous offset plus its size.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const IcoEntry& e : entries) {
        ico.insert(ico.end(), {e.width, e.height, 0, 0});
        append_little_endian(ico, 2, 1);
        append_little_endian(ico, 2, 32);
        append_little_endian(ico, 4, static_cast<std::uint32_t>(e.data.size()));
        append_little_endian(ico, 4, offset);
        offset += static_cast<std::uint32_t>(e.data.size());
    }
    for (const IcoEntry& e : entries) ico.insert(ico.end(), e.data.begin(), e.data.end());
    return ico;
}

Bytes bmp_as_ico_dib(const Bytes& bmp_file) {
    // Drops the 14-byte BMP file header, leaving the DIB starting at its info header.
    Bytes dib(bmp_file.begin() + 14, bmp_file.end());
    // stb_image_write stores the rows bottom-up: both sizes are positive.
    const std::uint32_t width = load_le32(dib.data() + 4);
    const std::uint32_t height = load_le32(dib.data() + 8);
    // The doubled height covers the colour rows plus the AND mask rows.
    store_little_endian(dib.data() + 8, 4, height * 2);
    // Each mask row holds one bit per pixel, padded to 32 bits: width 5 gives 4 bytes, width 33
    // gives 8; the mask is all zero.
    const std::size_t mask_row = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    dib.resize(dib.size() + mask_row * height, 0);
    return dib;
}

}  // namespace korvo::test
