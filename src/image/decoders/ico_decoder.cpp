// ICO: a directory of images, each a PNG file or a BMP image without its
// file header (and with a doubled height that covers the AND mask). The
// entry with the most pixels is decoded, by the PNG or BMP decoder; a BMP
// entry gets a file header made for it.
#include "image/decoders/byte_reader.hpp"
#include "image/decoders/format_decoders.hpp"
#include "types/byte_order.hpp"

#include <vector>

namespace korvo::decoders {
namespace {

std::unexpected<ConversionError> bad(std::string_view reason) { return cannot_decode("ICO", reason); }

// Gives a bare DIB a 14-byte BMP file header, with a pixel offset past header, masks and palette,
// and halves its height before stb_image decodes it.
Result<ImageSize> decode_bmp_entry(std::span<const std::uint8_t> dib) {
    ByteReader r(dib);
    std::uint32_t header_size = 0;
    if (!r.le32(header_size)) return bad("truncated bitmap header");
    std::uint32_t palette_entries = 0;
    std::uint32_t entry_size = 4;
    std::uint32_t masks = 0;
    std::vector<std::uint8_t> file = {'B', 'M'};
    // A 12-byte core header stores 16-bit sizes and 3-byte palette entries; 40 bytes or more means
    // 32-bit sizes and 4-byte entries.
    if (header_size == 12) {
        std::uint16_t w = 0, h = 0, planes = 0, bits = 0;
        if (!r.le16(w) || !r.le16(h) || !r.le16(planes) || !r.le16(bits)) return bad("truncated bitmap header");
        if (bits <= 8) palette_entries = 1u << bits;
        entry_size = 3;
    } else if (header_size >= 40 && header_size <= dib.size()) {
        std::uint32_t w = 0, h = 0, compression = 0, image_size = 0, xppm = 0, yppm = 0, used = 0;
        std::uint16_t planes = 0, bits = 0;
        if (!r.le32(w) || !r.le32(h) || !r.le16(planes) || !r.le16(bits) || !r.le32(compression) ||
            !r.le32(image_size) || !r.le32(xppm) || !r.le32(yppm) || !r.le32(used)) {
            return bad("truncated bitmap header");
        }
        // A zero used-colour count means the full palette for the bit depth, e.g. 256 entries at 8
        // bits.
        if (bits <= 8) palette_entries = used != 0 ? used : (1u << bits);
        // Three 4-byte masks follow a 40-byte header when compression is bitfields.
        if (header_size == 40 && compression == 3) masks = 12;  // BI_BITFIELDS
        if (palette_entries > 256) return bad("invalid palette size");
    } else {
        return bad("invalid bitmap header size");
    }
    if (header_size > dib.size()) return bad("truncated bitmap header");
    // For example a 40-byte header at 8 bits with no used count gives 14 + 40 + 256 × 4 = 1078.
    const std::uint64_t offset = 14 + std::uint64_t{header_size} + masks + std::uint64_t{palette_entries} * entry_size;
    // The pixel offset must lie within the rebuilt file, which is the DIB plus the 14-byte file
    // header.
    if (offset > 14 + dib.size()) return bad("truncated bitmap palette");

    // The icon's height counts the colour rows and the mask rows.
    std::vector<std::uint8_t> copy(dib.begin(), dib.end());
    if (header_size == 12) {
        store_little_endian(copy.data() + 6, 2, load_le16(copy.data() + 6) / 2);
    } else {
        // The height is read as signed, so a negative (top-down) height halves to a negative one,
        // e.g. -64 becomes -32.
        const std::int32_t h = static_cast<std::int32_t>(load_le32(copy.data() + 8)) / 2;
        store_little_endian(copy.data() + 8, 4, static_cast<std::uint32_t>(h));
    }
    append_little_endian(file, 4, 14 + copy.size());
    append_little_endian(file, 4, 0);
    append_little_endian(file, 4, offset);
    file.insert(file.end(), copy.begin(), copy.end());
    return decode_with_stb(ImageKind::Bmp, file);
}

}  // namespace

// Scans every directory entry, keeps the one with the most pixels, then hands it to the PNG or BMP
// path by its own signature.
Result<ImageSize> decode_ico(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    std::uint16_t reserved = 0, type = 0, count = 0;
    if (!r.le16(reserved) || !r.le16(type) || !r.le16(count)) return bad("truncated header");
    if (count == 0) return bad("no images");
    std::uint64_t best_pixels = 0;
    std::uint32_t best_offset = 0, best_size = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint8_t w = 0, h = 0, colours = 0, zero = 0;
        std::uint16_t planes = 0, bits = 0;
        std::uint32_t size = 0, offset = 0;
        if (!r.u8(w) || !r.u8(h) || !r.u8(colours) || !r.u8(zero) || !r.le16(planes) || !r.le16(bits) ||
            !r.le32(size) || !r.le32(offset)) {
            return bad("truncated directory");
        }
        // A stored 0 means 256.
        const std::uint64_t pixels = std::uint64_t{w == 0 ? 256u : w} * (h == 0 ? 256u : h);
        // Strictly greater keeps the first of equal entries; since each entry has at least one
        // pixel, the first entry always sets a choice.
        if (pixels > best_pixels) {
            best_pixels = pixels;
            best_offset = offset;
            best_size = size;
        }
    }
    // Checked against the remaining length instead of adding size to offset, so a large offset
    // cannot overflow the sum.
    if (best_offset > bytes.size() || best_size > bytes.size() - best_offset) return bad("entry outside the file");
    const auto entry = bytes.subspan(best_offset, best_size);
    if (sniff_image_kind(entry) == ImageKind::Png) return decode_with_stb(ImageKind::Png, entry);
    return decode_bmp_entry(entry);
}

}  // namespace korvo::decoders
