/*
 * Decodes a DDS texture into 8-bit RGBA. The header after the first four bytes is read as 31
 * little-endian fields, and the pixel format is chosen from a four-character code, a DX10
 * extension or channel masks. The pixel data that follows is converted either pixel by pixel
 * through the masks or in 4x4 compressed blocks. Dimensions and data lengths are checked before
 * the output is sized, so a short file fails instead of being read past its end. decode_dds
 * reports only the dimensions, by way of a full decode.
 */
#include "image/decoders/dds_decoder.hpp"

#include <bit>

#include "image/decoders/byte_reader.hpp"
#include "image/decoders/format_decoders.hpp"
#include "types/byte_order.hpp"

namespace korvo::decoders {
namespace {

constexpr std::uint32_t kHeaderSize = 124;
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kAlphaOnly = 0x2;
constexpr std::uint32_t kFourCc = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kLuminance = 0x20000;

// A four-character code as the little-endian header field holds it.
constexpr std::uint32_t fourcc(const char (&code)[5]) { return load_le32(code); }

// Masks means uncompressed pixels whose channels the PixelFormat masks pick out; the other three
// are 4x4 block layouts, 8 bytes a block for Dxt1 and 16 for the others.
enum class Layout { Masks, Dxt1, Dxt3, Dxt5 };

struct PixelFormat {
    Layout layout = Layout::Masks;
    std::uint32_t bit_count = 0;
    // Zero for a channel the file lacks; channel() then gives 0 for a colour and 255 for alpha.
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
    // When set, the red mask holds the grey value, which is then copied to green and blue.
    bool luminance = false;
};

std::unexpected<ConversionError> bad(std::string_view reason) { return cannot_decode("DDS", reason); }

// A masked channel scaled to 8 bits; `absent` when the mask is empty.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask, std::uint8_t absent) {
    if (mask == 0) return absent;
    const int shift = std::countr_zero(mask);
    const std::uint64_t field = (value & mask) >> shift;
    const std::uint64_t max = (mask >> shift);
    // Rounds to nearest: with the 5-bit mask 0xF800, field 16 gives (16 * 255 + 15) / 31 = 132,
    // and field 31 gives 255.
    return static_cast<std::uint8_t>((field * 255 + max / 2) / max);
}

void rgb565(std::uint16_t c, std::uint8_t out[4]) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeats the top bits in the low ones so that 31 maps to 255 and 16 to 132, matching what
    // channel() gives.
    out[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
    out[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
    out[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
    out[3] = 255;
}

// Decodes one 4x4 block into `block` (16 RGBA pixels).
void decode_block(Layout layout, const std::uint8_t* p, std::uint8_t block[64]) {
    // In DXT3 and DXT5 the first 8 bytes hold alpha, and the colour half follows them.
    const std::uint8_t* colour = layout == Layout::Dxt1 ? p : p + 8;
    const std::uint16_t c0 = load_le16(colour);
    const std::uint16_t c1 = load_le16(colour + 2);
    std::uint8_t palette[4][4];
    rgb565(c0, palette[0]);
    rgb565(c1, palette[1]);
    // DXT3 and DXT5 always use four colours; DXT1 has a three-colour mode
    // with transparent black.
    const bool four = layout != Layout::Dxt1 || c0 > c1;
    // The middle entries split the endpoints by thirds, e.g. red 255 and 0 give 170 and 85, or in
    // three-colour mode take their half, 127.
    for (int k = 0; k < 3; ++k) {
        if (four) {
            palette[2][k] = static_cast<std::uint8_t>((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = static_cast<std::uint8_t>((palette[0][k] + 2 * palette[1][k]) / 3);
        } else {
            palette[2][k] = static_cast<std::uint8_t>((palette[0][k] + palette[1][k]) / 2);
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = four ? 255 : 0;
    // Two bits per pixel, pixel 0 in the lowest bits; pixel i lies at row i / 4, column i % 4 of
    // the block.
    const std::uint32_t indices = load_le32(colour + 4);
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* c = palette[(indices >> (2 * i)) & 3];
        for (int k = 0; k < 4; ++k) block[4 * i + k] = c[k];
    }
    if (layout == Layout::Dxt3) {
        for (int i = 0; i < 16; ++i) {
            // Pixel i takes the low nibble of byte i / 2 when i is even and the high one when odd;
            // times 17 maps 15 to 255 and 8 to 136.
            const int nibble = (p[i / 2] >> (4 * (i % 2))) & 0x0F;
            block[4 * i + 3] = static_cast<std::uint8_t>(nibble * 17);
        }
    } else if (layout == Layout::Dxt5) {
        const int a0 = p[0], a1 = p[1];
        int alpha[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
        // With a0 greater, six values lie between the endpoints, e.g. a0 255 and a1 0 give
        // alpha[2] = 1530 / 7 = 218; otherwise four lie between, and entries 6 and 7 stay 0 and
        // 255.
        if (a0 > a1) {
            for (int i = 2; i < 8; ++i) alpha[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
        } else {
            for (int i = 2; i < 6; ++i) alpha[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        }
        // The 48 bits after the two endpoints hold a 3-bit index for each of the 16 pixels.
        const std::uint64_t bits = load_little_endian(p + 2, 6);
        for (int i = 0; i < 16; ++i) block[4 * i + 3] = static_cast<std::uint8_t>(alpha[(bits >> (3 * i)) & 7]);
    }
}

// Each listed code maps either to a block layout or to 32-bit masks in the Masks layout; any other
// code fails.
Result<PixelFormat> format_from_dx10(std::uint32_t dxgi) {
    PixelFormat f;
    switch (dxgi) {
        case 71: case 72: f.layout = Layout::Dxt1; return f;
        case 74: case 75: f.layout = Layout::Dxt3; return f;
        case 77: case 78: f.layout = Layout::Dxt5; return f;
        case 28: case 29:  // R8G8B8A8
            f.bit_count = 32; f.r = 0xFF; f.g = 0xFF00; f.b = 0xFF0000; f.a = 0xFF000000;
            return f;
        case 87: case 91:  // B8G8R8A8
            f.bit_count = 32; f.r = 0xFF0000; f.g = 0xFF00; f.b = 0xFF; f.a = 0xFF000000;
            return f;
        case 88: case 93:  // B8G8R8X8
            f.bit_count = 32; f.r = 0xFF0000; f.g = 0xFF00; f.b = 0xFF;
            return f;
    }
    return bad("unsupported DXGI format");
}

}  // namespace

Result<RgbaImage> decode_dds_rgba(std::span<const std::uint8_t> bytes) {
    // Starts past the file's first four bytes; 31 fields of 4 bytes make the 124-byte header, so
    // pixel data begins at byte 128, or at 148 after the DX10 extension.
    ByteReader r(bytes, 4);
    std::uint32_t h[31];
    for (std::uint32_t& v : h) {
        if (!r.le32(v)) return bad("truncated header");
    }
    // h[i] is the header field at byte 4 + 4 * i of the file.
    if (h[0] != kHeaderSize) return bad("invalid header size");
    const std::uint32_t height = h[2], width = h[3];
    // Fields 19 and 20, at bytes 80 and 84, are the pixel format's flags and its four-character
    // code.
    const std::uint32_t pf_flags = h[19], pf_fourcc = h[20];
    if (width == 0 || height == 0) return bad("zero width or height");

    PixelFormat f;
    // A four-character code takes precedence over the mask flags when both are set.
    if (pf_flags & kFourCc) {
        if (pf_fourcc == fourcc("DXT1")) {
            f.layout = Layout::Dxt1;
        } else if (pf_fourcc == fourcc("DXT2") || pf_fourcc == fourcc("DXT3")) {
            f.layout = Layout::Dxt3;
        } else if (pf_fourcc == fourcc("DXT4") || pf_fourcc == fourcc("DXT5")) {
            f.layout = Layout::Dxt5;
        } else if (pf_fourcc == fourcc("DX10")) {
            std::uint32_t dxgi = 0, dimension = 0, misc = 0, array_size = 0, misc2 = 0;
            // The five extension fields follow the header directly, moving the position 20 bytes
            // on.
            if (!r.le32(dxgi) || !r.le32(dimension) || !r.le32(misc) || !r.le32(array_size) || !r.le32(misc2)) {
                return bad("truncated DX10 header");
            }
            if (dimension != 3) return bad("not a two-dimensional texture");
            if (array_size == 0) return bad("empty texture array");
            auto dx10 = format_from_dx10(dxgi);
            if (!dx10) return std::unexpected(std::move(dx10.error()));
            f = *dx10;
        } else {
            return bad("unsupported compression");
        }
    } else if (pf_flags & (kRgb | kLuminance | kAlphaOnly)) {
        // The bit count and the four masks are fields 21 to 25, at bytes 88 to 104.
        f.bit_count = h[21];
        if (f.bit_count != 8 && f.bit_count != 16 && f.bit_count != 24 && f.bit_count != 32) {
            return bad("unsupported bit count");
        }
        f.luminance = (pf_flags & kLuminance) != 0;
        // Luminance takes its grey from the red mask; the alpha mask is read for either alpha
        // flag.
        f.r = (pf_flags & (kRgb | kLuminance)) ? h[22] : 0;
        f.g = (pf_flags & kRgb) ? h[23] : 0;
        f.b = (pf_flags & kRgb) ? h[24] : 0;
        f.a = (pf_flags & (kAlphaPixels | kAlphaOnly)) ? h[25] : 0;
        // Skipped at 32 bits, where the shift would be by the whole width; at 16 bits the limit is
        // 0xFFFF, so a mask of 0x10000 fails.
        if (f.bit_count < 32) {
            const std::uint32_t limit = (std::uint32_t{1} << f.bit_count) - 1;
            if ((f.r | f.g | f.b | f.a) & ~limit) return bad("masks wider than the pixel");
        }
    } else {
        return bad("unsupported pixel format");
    }

    // Checked before any pixel buffer is allocated.
    if (!fits_decoded_limit(width, height, 4)) return too_large();

    RgbaImage out;
    out.width = width;
    out.height = height;
    const std::size_t data_start = r.position();
    if (f.layout == Layout::Masks) {
        const std::size_t bpp = f.bit_count / 8;
        const std::uint64_t pitch = std::uint64_t{width} * bpp;
        // Divides instead of multiplying so that no product can overflow; pitch is nonzero because
        // width and bit count are. Width 3 at 24 bits gives a pitch of 9, so height 2 needs 18
        // bytes.
        if (r.remaining() / pitch < height) return bad("truncated pixel data");
        out.pixels.resize(std::size_t{width} * height * 4);
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* row = bytes.data() + data_start + y * pitch;
            for (std::size_t x = 0; x < width; ++x) {
                // Reads bpp bytes little-endian, so a 24-bit pixel fills the low three bytes of v.
                const auto v = static_cast<std::uint32_t>(load_little_endian(row + x * bpp, bpp));
                std::uint8_t* o = &out.pixels[(y * width + x) * 4];
                o[0] = channel(v, f.r, 0);
                o[1] = f.luminance ? o[0] : channel(v, f.g, 0);
                o[2] = f.luminance ? o[0] : channel(v, f.b, 0);
                o[3] = channel(v, f.a, 255);
            }
        }
        return out;
    }

    const std::size_t block_bytes = f.layout == Layout::Dxt1 ? 8 : 16;
    // Rounds up to whole blocks: width 5 gives 2 blocks across, the second covering one column of
    // the image.
    const std::uint64_t blocks_x = (std::uint64_t{width} + 3) / 4, blocks_y = (std::uint64_t{height} + 3) / 4;
    // The same overflow-free test; a 5x5 DXT1 image needs 2 * 2 blocks of 8 bytes, 32 bytes in
    // all.
    if (r.remaining() / block_bytes / blocks_x < blocks_y) return bad("truncated pixel data");
    out.pixels.resize(std::size_t{width} * height * 4);
    std::uint8_t block[64];
    for (std::size_t by = 0; by < blocks_y; ++by) {
        for (std::size_t bx = 0; bx < blocks_x; ++bx) {
            decode_block(f.layout, bytes.data() + data_start + (by * blocks_x + bx) * block_bytes, block);
            // The bounds clip edge blocks to the image, dropping the block pixels past its width
            // and height.
            for (std::size_t py = 0; py < 4 && by * 4 + py < height; ++py) {
                for (std::size_t px = 0; px < 4 && bx * 4 + px < width; ++px) {
                    const std::uint8_t* src = &block[(py * 4 + px) * 4];
                    std::uint8_t* dst = &out.pixels[((by * 4 + py) * width + bx * 4 + px) * 4];
                    for (int k = 0; k < 4; ++k) dst[k] = src[k];
                }
            }
        }
    }
    return out;
}

Result<ImageSize> decode_dds(std::span<const std::uint8_t> bytes) {
    // The dimensions come from a full decode, so any failure in the pixel data fails this call
    // too.
    auto image = decode_dds_rgba(bytes);
    if (!image) return std::unexpected(std::move(image.error()));
    return ImageSize{image->width, image->height};
}

}  // namespace korvo::decoders
