// The only file that includes libwebp. Still images decode through the
// simple API; animations through the demuxing decoder, first frame only.
#include <webp/decode.h>
#include <webp/demux.h>

#include "image/decoders/format_decoders.hpp"

namespace korvo::decoders {

Result<ImageSize> decode_webp(std::span<const std::uint8_t> bytes) {
    WebPBitstreamFeatures features;
    // Reads only the headers to get the size and the animation flag.
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
        return cannot_decode("WebP", "invalid header");
    }
    if (features.width <= 0 || features.height <= 0) return cannot_decode("WebP", "invalid size");
    const auto width = static_cast<std::uint32_t>(features.width);
    const auto height = static_cast<std::uint32_t>(features.height);

    // A still image is decoded in full as RGBA and freed at once; only success matters.
    if (!features.has_animation) {
        if (!fits_decoded_limit(width, height, 4)) return too_large();
        int w = 0, h = 0;
        std::uint8_t* pixels = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
        if (pixels == nullptr) return cannot_decode("WebP", "damaged image data");
        WebPFree(pixels);
        // The size comes from the decode, not from the header.
        return ImageSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    }

    // The animation decoder keeps the canvas and the previous canvas.
    if (!fits_decoded_limit(width, height, 8)) return too_large();
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return cannot_decode("WebP", "library version mismatch");
    options.color_mode = MODE_RGBA;
    // Decoding stays on the calling thread.
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return cannot_decode("WebP", "invalid animation");
    WebPAnimInfo info;
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    // The short-circuit stops at the first frame. The frame buffer belongs to the decoder, so it
    // is not freed separately and is not used after the delete.
    const bool ok = WebPAnimDecoderGetInfo(decoder, &info) && WebPAnimDecoderHasMoreFrames(decoder) &&
                    WebPAnimDecoderGetNext(decoder, &frame, &timestamp);
    WebPAnimDecoderDelete(decoder);
    if (!ok) return cannot_decode("WebP", "damaged animation frame");
    // The size reported is the animation's canvas, not the header width and height.
    return ImageSize{info.canvas_width, info.canvas_height};
}

}  // namespace korvo::decoders
