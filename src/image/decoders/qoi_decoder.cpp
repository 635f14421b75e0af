// QOI ("Quite OK Image"): a 14-byte header, a stream of chunks that covers
// every pixel, and an 8-byte end marker. The stream is decoded pixel by
// pixel (the decoder state is the previous pixel and a 64-entry table), so
// nothing of the image's size is allocated.
#include <array>

#include "image/decoders/byte_reader.hpp"
#include "image/decoders/format_decoders.hpp"

namespace korvo::decoders {
namespace {

// The default is opaque black (0, 0, 0, 255), so the first chunk of every stream is decoded
// against that pixel.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Picks the slot of the 64-entry table: a weighted channel sum modulo 64. Opaque black gives 255 *
// 11 = 2805, and 2805 % 64 = 53. The channels promote to int, so the sum (at most 6630) cannot
// overflow.
std::size_t hash_of(const Pixel& p) { return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64; }

constexpr std::array<std::uint8_t, 8> kEndMarker = {0, 0, 0, 0, 0, 0, 0, 1};

}  // namespace

Result<ImageSize> decode_qoi(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes, 4);
    std::uint32_t width = 0, height = 0;
    std::uint8_t channels = 0, colorspace = 0;
    if (!r.be32(width) || !r.be32(height) || !r.u8(channels) || !r.u8(colorspace)) {
        return cannot_decode("QOI", "truncated header");
    }
    if (width == 0 || height == 0) return cannot_decode("QOI", "zero width or height");
    if (channels != 3 && channels != 4) return cannot_decode("QOI", "invalid channel count");
    if (colorspace > 1) return cannot_decode("QOI", "invalid colour space");
    // The channel count serves as bytes per pixel for the size limit, although this decoder
    // allocates nothing per pixel.
    if (!fits_decoded_limit(width, height, channels)) return too_large();

    std::array<Pixel, 64> seen{};
    Pixel px;
    // Both factors are 32-bit, so the product always fits in 64 bits.
    const std::uint64_t total = std::uint64_t{width} * height;
    std::uint64_t done = 0;
    while (done < total) {
        std::uint8_t op = 0;
        if (!r.u8(op)) return cannot_decode("QOI", "truncated pixel data");
        // Every chunk except a run covers exactly one pixel.
        std::uint64_t run = 1;
        // These two tags must be tested before the two-bit switch: their top bits are 11, so they
        // would otherwise read as runs of 63 and 64.
        if (op == 0xFE) {  // QOI_OP_RGB
            // Alpha is kept from the previous pixel.
            if (!r.u8(px.r) || !r.u8(px.g) || !r.u8(px.b)) return cannot_decode("QOI", "truncated pixel data");
        } else if (op == 0xFF) {  // QOI_OP_RGBA
            if (!r.u8(px.r) || !r.u8(px.g) || !r.u8(px.b) || !r.u8(px.a)) {
                return cannot_decode("QOI", "truncated pixel data");
            }
        } else {
            switch (op >> 6) {
                case 0:  // QOI_OP_INDEX
                    px = seen[op & 0x3F];
                    break;
                case 1:  // QOI_OP_DIFF
                    // Each two-bit field is biased by 2 (range -2 to 1), and the cast wraps modulo
                    // 256. With op 0x40, every channel drops by 2, so a red of 1 becomes 255.
                    px.r = static_cast<std::uint8_t>(px.r + ((op >> 4) & 3) - 2);
                    px.g = static_cast<std::uint8_t>(px.g + ((op >> 2) & 3) - 2);
                    px.b = static_cast<std::uint8_t>(px.b + (op & 3) - 2);
                    break;
                case 2: {  // QOI_OP_LUMA
                    std::uint8_t second = 0;
                    if (!r.u8(second)) return cannot_decode("QOI", "truncated pixel data");
                    // The green difference is biased by 32 (range -32 to 31); red and blue add a
                    // 4-bit difference biased by 8. With op 0xA5 and second byte 0x93: dg = 37 -
                    // 32 = 5, red changes by 5 - 8 + 9 = 6, and blue by 5 - 8 + 3 = 0.
                    const int dg = (op & 0x3F) - 32;
                    px.r = static_cast<std::uint8_t>(px.r + dg - 8 + ((second >> 4) & 0x0F));
                    px.g = static_cast<std::uint8_t>(px.g + dg);
                    px.b = static_cast<std::uint8_t>(px.b + dg - 8 + (second & 0x0F));
                    break;
                }
                default:  // QOI_OP_RUN: 1 to 62 repeats of the previous pixel
                    // The pixel stays unchanged and is counted `run` times.
                    run = (op & 0x3F) + 1u;
                    break;
            }
        }
        // The table is updated after every chunk, including index and run chunks.
        seen[hash_of(px)] = px;
        done += run;
    }
    // A run can overshoot. With 10 pixels, 9 done and a run of 5, `done` becomes 14 and the image
    // is refused.
    if (done > total) return cannot_decode("QOI", "run past the last pixel");
    // The marker must follow the last chunk directly; bytes after it are never read.
    for (std::uint8_t expected : kEndMarker) {
        std::uint8_t b = 0;
        if (!r.u8(b) || b != expected) return cannot_decode("QOI", "missing end marker");
    }
    return ImageSize{width, height};
}

}  // namespace korvo::decoders
