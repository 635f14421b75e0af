// The only file that includes stb_image. Only the formats we route to it are
// compiled in, so nothing is guessed from content without a signature (TGA
// and the other loaders are left out).
#include "image/decoders/allocation_budget.hpp"
#include "image/decoders/format_decoders.hpp"
#include "image/decoders/jpeg_tables.hpp"
#include "types/byte_order.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_MALLOC(size) ::korvo::decoders::budget_malloc(size)
#define STBI_REALLOC(block, size) ::korvo::decoders::budget_realloc(block, size)
#define STBI_FREE(block) ::korvo::decoders::budget_free(block)
#include <stb/stb_image.h>

#include <climits>
#include <optional>
#include <vector>

namespace korvo::decoders {
namespace {

std::string_view format_name(ImageKind kind) {
    switch (kind) {
        case ImageKind::Png: return "PNG";
        case ImageKind::Jpeg: return "JPEG";
        case ImageKind::Gif: return "GIF";
        case ImageKind::Bmp: return "BMP";
        default: return "image";
    }
}

std::string_view failure_reason() {
    const char* r = stbi_failure_reason();
    return r != nullptr ? std::string_view(r) : std::string_view("unknown error");
}

// stb_image refuses some large PNG headers itself, under a vague message; the
// IHDR chunk (always first, at a fixed place) is checked here before that.
bool png_header_fits(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 26 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return true;
    // Palette images come out as RGB or RGBA: count four channels.
    static constexpr int kChannels[7] = {1, 0, 3, 4, 2, 0, 4};
    const std::uint8_t depth = bytes[24], color_type = bytes[25];
    const int channels = color_type < 7 && kChannels[color_type] != 0 ? kChannels[color_type] : 4;
    return fits_decoded_limit(load_be32(bytes.data() + 16), load_be32(bytes.data() + 20),
                              static_cast<std::uint64_t>(channels) * (depth == 16 ? 2 : 1));
}

// stb_image fills missing BMP rows with zeros and calls the image decoded;
// here the rows of an uncompressed bitmap must all be in the file.
bool bmp_pixels_present(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 30) return false;
    auto le = [&](std::size_t at, std::size_t n) {
        return static_cast<std::uint32_t>(load_little_endian(bytes.data() + at, n));
    };
    const std::uint64_t offset = le(10, 4);
    const std::uint32_t header = le(14, 4);
    std::uint64_t width = 0, height = 0, bits = 0, compression = 0;
    if (header == 12) {
        width = le(18, 2);
        height = le(20, 2);
        bits = le(24, 2);
    } else {
        if (bytes.size() < 34) return false;
        width = le(18, 4);
        const std::int32_t h = static_cast<std::int32_t>(le(22, 4));
        height = h < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(h)) : static_cast<std::uint64_t>(h);
        bits = le(28, 2);
        compression = le(30, 4);
    }
    // Run-length data is left to the decoder, which refuses it; every other
    // value, known or not, is read as plain rows.
    if (compression == 1 || compression == 2) return true;
    if (width > 0x7FFFFFFF || bits > 64) return false;
    const std::uint64_t row = (width * bits + 31) / 32 * 4;
    if (offset > bytes.size()) return false;
    return row == 0 || (bytes.size() - offset) / row >= height;
}

// stb_image copies each IDAT chunk into a buffer that it allocates at the
// first chunk with data, so an empty IDAT chunk before that one has it call
// memcpy with a null destination (undefined, however harmless in practice).
// Empty IDAT chunks carry nothing: a PNG that has any is decoded from a copy
// without them. Chunks are walked as stb_image walks them (length, type,
// data, checksum); from the first that is not whole on, the rest is copied
// unchanged.
std::optional<std::vector<std::uint8_t>> without_empty_idat_chunks(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kFraming = 12;  // length, type, checksum
    std::optional<std::vector<std::uint8_t>> out;
    if (bytes.size() < kSignature) return out;
    std::size_t at = kSignature;
    std::size_t copied = 0;  // bytes before this are in `out`
    while (bytes.size() - at >= kFraming) {
        const std::uint64_t data_length = load_be32(bytes.data() + at);
        if (kFraming + data_length > bytes.size() - at) break;
        const bool idat = bytes[at + 4] == 'I' && bytes[at + 5] == 'D' && bytes[at + 6] == 'A' && bytes[at + 7] == 'T';
        if (idat && data_length == 0) {
            if (!out) out.emplace().reserve(bytes.size());
            out->insert(out->end(), bytes.begin() + copied, bytes.begin() + at);
            copied = at + kFraming;
        }
        at += kFraming + static_cast<std::size_t>(data_length);
    }
    if (out) out->insert(out->end(), bytes.begin() + copied, bytes.end());
    return out;
}

}  // namespace

Result<ImageSize> decode_with_stb(ImageKind kind, std::span<const std::uint8_t> bytes) {
    const std::string_view name = format_name(kind);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return cannot_decode(name, "file too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());

    if (kind == ImageKind::Png && !png_header_fits(bytes)) return too_large();
    if (kind == ImageKind::Jpeg && !jpeg_huffman_tables_sane(bytes)) return cannot_decode(name, "bad Huffman table");
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        return cannot_decode(name, failure_reason());
    }
    const bool sixteen = kind == ImageKind::Png && stbi_is_16_bit_from_memory(data, length);
    // GIF frames always come out as RGBA.
    const int out_channels = kind == ImageKind::Gif ? 4 : channels;
    if (width <= 0 || height <= 0 || out_channels <= 0) return cannot_decode(name, "invalid header");
    if (!fits_decoded_limit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                            static_cast<std::uint64_t>(out_channels) * (sixteen ? 2 : 1))) {
        return too_large();
    }
    if (kind == ImageKind::Bmp && !bmp_pixels_present(bytes)) return cannot_decode(name, "truncated pixel data");

    std::optional<std::vector<std::uint8_t>> cleaned;
    if (kind == ImageKind::Png) cleaned = without_empty_idat_chunks(bytes);
    if (cleaned) {
        data = cleaned->data();
        length = static_cast<int>(cleaned->size());
    }

    AllocationBudget budget(kMaxDecodedImageBytes);
    int w = 0, h = 0, n = 0;
    void* pixels = sixteen ? static_cast<void*>(stbi_load_16_from_memory(data, length, &w, &h, &n, 0))
                           : static_cast<void*>(stbi_load_from_memory(data, length, &w, &h, &n, 0));
    if (pixels == nullptr) {
        if (budget.exhausted()) return too_large();
        return cannot_decode(name, failure_reason());
    }
    stbi_image_free(pixels);
    return ImageSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

}  // namespace korvo::decoders
