#pragma once
// No conversion makes image areas: image_info.* uses this for the images of hand-built area trees.
// Our own JPEG header reader: walks the marker segments up to and including
// the first frame header, checking every length against the data. No scan is
// decoded.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace korvo {

struct JpegFrame {
    std::uint8_t marker = 0;  // the SOFn marker's second byte (0xC0 baseline, ...)
    std::uint8_t precision = 0;  // bits per sample as the header states
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t components = 0;
};

// The frame, or no value when the data ended (or EOI came) before any frame
// header; an error text for data that is not a well-formed JPEG header.
std::expected<std::optional<JpegFrame>, std::string> read_jpeg_frame(
    std::span<const std::uint8_t> bytes);

}  // namespace korvo
