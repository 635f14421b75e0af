// The Netpbm family: P1 to P3 (plain text samples), P4 to P6 (binary) and
// P7 (PAM). Samples are read and checked one by one; nothing of the image's
// size is allocated.
#include "image/decoders/format_decoders.hpp"

namespace korvo::decoders {
namespace {

std::unexpected<ConversionError> bad(std::string_view reason) { return cannot_decode("PNM", reason); }

bool is_space(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the header and samples by a public position that the decoders also move themselves; it
// starts at 2, after the P and digit.
class Scanner {
public:
    explicit Scanner(std::span<const std::uint8_t> b) : b_(b) {}
    std::size_t pos = 2;

    // Skips white space and '#' comments (to the end of their line).
    void skip_space() {
        while (pos < b_.size()) {
            if (b_[pos] == '#') {
                while (pos < b_.size() && b_[pos] != '\n' && b_[pos] != '\r') ++pos;
            } else if (is_space(b_[pos])) {
                ++pos;
            } else {
                return;
            }
        }
    }
    // A decimal number up to `max`; false for anything else.
    bool number(std::uint32_t max, std::uint32_t& out) {
        skip_space();
        return digits(max, out);
    }
    // Reads digits at the current position without skipping space and fails as soon as the value
    // passes max, e.g. max 255 and text 2560 fail at 256; no digit at all also fails.
    bool digits(std::uint32_t max, std::uint32_t& out) {
        std::uint64_t v = 0;
        const std::size_t start = pos;
        while (pos < b_.size() && b_[pos] >= '0' && b_[pos] <= '9') {
            v = v * 10 + (b_[pos] - '0');
            if (v > max) return false;
            ++pos;
        }
        if (pos == start) return false;
        out = static_cast<std::uint32_t>(v);
        return true;
    }
    // A word of PAM's header: everything up to the next white space.
    std::string_view word() {
        const std::size_t start = pos;
        while (pos < b_.size() && !is_space(b_[pos])) ++pos;
        return {reinterpret_cast<const char*>(b_.data()) + start, pos - start};
    }
    std::size_t remaining() const { return pos <= b_.size() ? b_.size() - pos : 0; }
    // Unchecked; callers test remaining() first.
    std::uint8_t at(std::size_t i) const { return b_[i]; }

private:
    std::span<const std::uint8_t> b_;
};

constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;

// Header keys come in any order, a repeated key overwrites the earlier value, and TUPLTYPE's word
// is read and ignored.
Result<ImageSize> decode_pam(Scanner& s) {
    std::uint32_t width = 0, height = 0, depth = 0, maxval = 0;
    bool ended = false;
    while (!ended) {
        s.skip_space();
        const std::string_view key = s.word();
        if (key.empty()) return bad("truncated header");
        if (key == "ENDHDR") {
            ended = true;
        } else if (key == "WIDTH") {
            if (!s.number(kMaxSide, width)) return bad("invalid width");
        } else if (key == "HEIGHT") {
            if (!s.number(kMaxSide, height)) return bad("invalid height");
        } else if (key == "DEPTH") {
            if (!s.number(4, depth)) return bad("invalid depth");
        } else if (key == "MAXVAL") {
            if (!s.number(65535, maxval)) return bad("invalid maximum value");
        } else if (key == "TUPLTYPE") {
            s.skip_space();
            s.word();
        } else {
            return bad("unknown header field");
        }
    }
    // The raster starts after the line that ENDHDR ends.
    if (s.remaining() == 0 || s.at(s.pos) != '\n') return bad("truncated header");
    ++s.pos;
    if (width == 0 || height == 0 || depth == 0 || maxval == 0) return bad("incomplete header");
    const std::uint32_t sample_bytes = maxval > 255 ? 2 : 1;
    if (!fits_decoded_limit(width, height, std::uint64_t{depth} * sample_bytes)) return too_large();
    // Dividing instead of multiplying avoids overflow: 10 × 10 pixels of depth 3 at one byte need
    // 300; with 299 left, 299 / 3 / 10 = 9 < 10 fails.
    if (s.remaining() / (std::uint64_t{depth} * sample_bytes) / width < height) return bad("truncated pixel data");
    return ImageSize{width, height};
}

}  // namespace

Result<ImageSize> decode_pnm(std::span<const std::uint8_t> bytes) {
    // When reached through decode_image_size, sniffing has already seen P, a digit from 1 to 7 and
    // a white-space byte, so bytes[1] exists.
    const char kind = static_cast<char>(bytes[1]);
    Scanner s(bytes);
    if (kind == '7') return decode_pam(s);

    // Bitmaps have no maximum value; 1 keeps their samples at one byte.
    std::uint32_t width = 0, height = 0, maxval = 1;
    if (!s.number(kMaxSide, width) || !s.number(kMaxSide, height)) return bad("invalid size");
    if (width == 0 || height == 0) return bad("zero width or height");
    const bool bitmap = kind == '1' || kind == '4';
    if (!bitmap && (!s.number(65535, maxval) || maxval == 0)) return bad("invalid maximum value");
    const std::uint64_t channels = (kind == '3' || kind == '6') ? 3 : 1;
    const std::uint64_t sample_bytes = maxval > 255 ? 2 : 1;
    if (!fits_decoded_limit(width, height, channels * sample_bytes)) return too_large();

    // Binary kinds P4 to P6 only need enough raster bytes; their samples are not read.
    if (kind >= '4') {
        // One white-space byte, then the raster.
        if (s.remaining() == 0 || !is_space(s.at(s.pos))) return bad("truncated header");
        ++s.pos;
        // P4 packs 8 pixels per byte with each row padded, so width 10 takes 2 bytes per row.
        const std::uint64_t row = kind == '4' ? (std::uint64_t{width} + 7) / 8 : width * channels * sample_bytes;
        if (s.remaining() / row < height) return bad("truncated pixel data");
        return ImageSize{width, height};
    }

    // Plain kinds read every sample, so the text is checked to the last one; extra data after it
    // is ignored.
    const std::uint64_t samples = std::uint64_t{width} * height * channels;
    for (std::uint64_t i = 0; i < samples; ++i) {
        s.skip_space();
        if (s.remaining() == 0) return bad("truncated pixel data");
        std::uint32_t v = 0;
        if (kind == '1') {
            // Plain bitmaps may run their digits together.
            const std::uint8_t c = s.at(s.pos++);
            if (c != '0' && c != '1') return bad("invalid sample");
        } else if (!s.digits(maxval, v)) {
            return bad("invalid sample");
        }
    }
    return ImageSize{width, height};
}

}  // namespace korvo::decoders
