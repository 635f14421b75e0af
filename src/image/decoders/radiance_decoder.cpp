// Radiance RGBE (.hdr): text header lines up to an empty line, a resolution
// line, then scanlines of 4-byte RGBE pixels, flat or run-length encoded per
// channel. Each scanline is decoded into one reused row; a run or a literal
// that is empty or passes the row's end is damage.
#include <vector>

#include "image/decoders/format_decoders.hpp"
#include "types/byte_order.hpp"

namespace korvo::decoders {
namespace {

// Every failure in this file carries the same format name.
std::unexpected<ConversionError> bad(std::string_view reason) { return cannot_decode("Radiance HDR", reason); }

// Splits the input into newline-terminated lines with one forward cursor; the header parser and
// the pixel loop share its position.
class Lines {
public:
    explicit Lines(std::span<const std::uint8_t> b) : b_(b) {}
    // The next line without its newline; false when no newline ends it.
    bool next(std::string_view& line) {
        const std::size_t start = pos_;
        while (pos_ < b_.size() && b_[pos_] != '\n') ++pos_;
        // The cursor stays at the end, so later calls fail too.
        if (pos_ >= b_.size()) return false;
        line = {reinterpret_cast<const char*>(b_.data()) + start, pos_ - start};
        // The cursor moves past the newline, so position() is the first byte after the line.
        ++pos_;
        return true;
    }
    std::size_t position() const { return pos_; }

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

// "-Y 100 +X 200" and the other axis orders and signs. The first axis counts
// the scanlines, the second their length.
struct Resolution {
    // Given "-Y 100 +X 200", there are 100 scanlines of 200 pixels: height 100, width 200. Given
    // "+X 200 -Y 100", there are 200 scanlines of 100 pixels: width 200, height 100.
    std::uint32_t width = 0, height = 0;
    std::uint32_t scanlines = 0, scanline_length = 0;
};

bool parse_resolution(std::string_view line, Resolution& res) {
    std::size_t i = 0;
    auto axis = [&](char& name) {
        // An axis is a sign followed by X or Y.
        if (i + 2 > line.size() || (line[i] != '-' && line[i] != '+')) return false;
        name = line[i + 1];
        if (name != 'X' && name != 'Y') return false;
        i += 2;
        return true;
    };
    auto number = [&](std::uint32_t& out) {
        // At least one space must come before the number; any further spaces are skipped.
        if (i >= line.size() || line[i] != ' ') return false;
        while (i < line.size() && line[i] == ' ') ++i;
        std::uint64_t v = 0;
        const std::size_t start = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            v = v * 10 + static_cast<std::uint64_t>(line[i] - '0');
            // Checked after each digit, so the 64-bit value never overflows and the result fits in
            // 31 bits.
            if (v > 0x7FFFFFFF) return false;
            ++i;
        }
        out = static_cast<std::uint32_t>(v);
        // A number with no digits is refused.
        return i > start;
    };
    char first = 0, second = 0;
    std::uint32_t a = 0, b = 0;
    if (!axis(first) || !number(a)) return false;
    // Exactly one space separates the first number from the second axis.
    if (i >= line.size() || line[i] != ' ') return false;
    ++i;
    // The same axis twice, such as "-Y 1 +Y 2", is refused.
    if (!axis(second) || !number(b) || first == second) return false;
    // Trailing characters make the line invalid.
    if (i != line.size()) return false;
    res.scanlines = a;
    res.scanline_length = b;
    res.height = first == 'Y' ? a : b;
    res.width = first == 'Y' ? b : a;
    return true;
}

}  // namespace

Result<ImageSize> decode_radiance_hdr(std::span<const std::uint8_t> bytes) {
    Lines lines(bytes);
    std::string_view line;
    // The first line is skipped without looking at its contents.
    if (!lines.next(line)) return bad("truncated header");  // the "#?" program line
    while (true) {
        if (!lines.next(line)) return bad("truncated header");
        if (line.empty()) break;
        // Only FORMAT lines are checked; other header lines are ignored, and a header with no
        // FORMAT line is accepted.
        if (line.starts_with("FORMAT=") && line != "FORMAT=32-bit_rle_rgbe" && line != "FORMAT=32-bit_rle_xyze") {
            return bad("unsupported pixel format");
        }
    }
    Resolution res;
    if (!lines.next(line) || !parse_resolution(line, res)) return bad("invalid resolution line");
    const std::uint32_t width = res.width, height = res.height;
    if (width == 0 || height == 0) return bad("zero width or height");
    // Decoded as three 32-bit floats per pixel.
    if (!fits_decoded_limit(width, height, 12)) return too_large();

    // Pixel data starts right after the resolution line.
    std::size_t pos = lines.position();
    const std::size_t n = bytes.size();
    const std::uint32_t length = res.scanline_length;
    // One row is reused for every scanline. Only run-length scanlines write into it; flat
    // scanlines are skipped by advancing `pos`.
    std::vector<std::uint8_t> row(std::size_t{length} * 4);
    for (std::uint32_t y = 0; y < res.scanlines; ++y) {
        // A run-length scanline starts with 2, 2 and a 16-bit length whose high byte is below 128,
        // and only lengths 8 to 32767 can use it. Any other scanline is read as flat 4-byte
        // pixels.
        const bool rle = length >= 8 && length < 32768 && n - pos >= 4 && bytes[pos] == 2 && bytes[pos + 1] == 2 &&
                         bytes[pos + 2] < 128;
        if (!rle) {
            // Dividing the remaining bytes avoids overflowing length * 4.
            if ((n - pos) / 4 < length) return bad("truncated pixel data");
            pos += std::size_t{length} * 4;
            continue;
        }
        // The length stored in the scanline must equal the length from the resolution line.
        if (load_be16(bytes.data() + pos + 2) != length) return bad("scanline width mismatch");
        pos += 4;
        // Four planes follow in order, each covering the whole row for one channel.
        for (int c = 0; c < 4; ++c) {
            std::size_t x = 0;
            while (x < length) {
                if (pos >= n) return bad("truncated pixel data");
                std::size_t count = bytes[pos++];
                // A byte above 128 starts a run: 0x83 repeats the next byte 3 times. A byte up to
                // 128 starts a literal of that many bytes.
                if (count > 128) {
                    count -= 128;
                    if (count == 0) return bad("invalid run length");
                    // x < length here, so `length - x` cannot underflow.
                    if (count > length - x) return bad("run past the end of a scanline");
                    if (pos >= n) return bad("truncated pixel data");
                    const std::uint8_t v = bytes[pos++];
                    for (std::size_t k = 0; k < count; ++k) row[(x + k) * 4 + c] = v;
                } else {
                    if (count == 0 || count > length - x) return bad("invalid run length");
                    if (n - pos < count) return bad("truncated pixel data");
                    // Pixel x's channel c is stored at x * 4 + c.
                    for (std::size_t k = 0; k < count; ++k) row[(x + k) * 4 + c] = bytes[pos + k];
                    pos += count;
                }
                x += count;
            }
        }
    }
    // Bytes after the last scanline are not checked.
    return ImageSize{width, height};
}

}  // namespace korvo::decoders
