#include "image/jpeg_header.hpp"

#include <cstddef>

#include "types/byte_order.hpp"

namespace korvo {
namespace {

// SOF0-SOF3, SOF5-SOF7, SOF9-SOF11, SOF13-SOF15; C4 (DHT), C8 (JPG) and CC
// (DAC) share the range but are not frame headers.
bool is_frame_marker(std::uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Markers that stand alone, without a length.
bool is_standalone_marker(std::uint8_t m) {
    return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

using ReadResult = std::expected<std::optional<JpegFrame>, std::string>;

ReadResult frame_from_segment(std::uint8_t marker, const std::uint8_t* body,
                              std::size_t body_len) {
    // P, Y, X, Nf, then three bytes per component.
    if (body_len < 6) return std::unexpected(std::string("frame header too short"));
    JpegFrame f;
    f.marker = marker;
    f.precision = body[0];
    f.height = load_be16(body + 1);
    f.width = load_be16(body + 3);
    f.components = body[5];
    if (f.components == 0) return std::unexpected(std::string("frame header has no components"));
    if (body_len != 6 + 3 * static_cast<std::size_t>(f.components)) {
        return std::unexpected(std::string("frame header length does not match its component count"));
    }
    for (std::size_t i = 0; i < f.components; ++i) {
        const std::uint8_t sampling = body[6 + 3 * i + 1];
        const int h = sampling >> 4;
        const int v = sampling & 0x0F;
        if (h < 1 || h > 4 || v < 1 || v > 4) {
            return std::unexpected(std::string("invalid sampling factors in frame header"));
        }
    }
    if (f.width == 0) return std::unexpected(std::string("frame width is zero"));
    // A height of 0 defers the size to a DNL marker after the first scan,
    // which a header reader cannot see.
    if (f.height == 0) return std::unexpected(std::string("frame height is zero"));
    return f;
}

}  // namespace

std::expected<std::optional<JpegFrame>, std::string> read_jpeg_frame(
    std::span<const std::uint8_t> bytes) {
    const std::uint8_t* d = bytes.data();
    const std::size_t n = bytes.size();
    if (n < 2 || d[0] != 0xFF || d[1] != 0xD8) {
        return std::unexpected(std::string("missing start-of-image marker"));
    }
    std::size_t pos = 2;
    while (true) {
        if (pos >= n) return std::optional<JpegFrame>{};
        if (d[pos] != 0xFF) return std::unexpected(std::string("expected a marker"));
        // Any number of fill bytes may precede a marker.
        while (pos < n && d[pos] == 0xFF) ++pos;
        if (pos >= n) return std::optional<JpegFrame>{};
        const std::uint8_t marker = d[pos++];
        if (marker == 0x00) return std::unexpected(std::string("invalid marker"));
        if (marker == 0xD8) return std::unexpected(std::string("repeated start-of-image marker"));
        if (marker == 0xD9) return std::optional<JpegFrame>{};
        if (is_standalone_marker(marker)) continue;
        if (marker == 0xDA) return std::unexpected(std::string("scan before the frame header"));

        if (n - pos < 2) return std::unexpected(std::string("truncated segment length"));
        const std::size_t length = load_be16(d + pos);
        if (length < 2) return std::unexpected(std::string("segment length too short"));
        if (length > n - pos) return std::unexpected(std::string("segment runs past the end of the data"));
        if (is_frame_marker(marker)) return frame_from_segment(marker, d + pos + 2, length - 2);
        pos += length;
    }
}

}  // namespace korvo
