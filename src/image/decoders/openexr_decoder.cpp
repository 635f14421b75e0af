// The only file that includes OpenEXR (its C core library: no exceptions).
// The first part is decoded chunk by chunk (scanline blocks, or the tiles
// of level 0) into one reused chunk buffer, so memory follows the chunk
// size; the library's own allocations draw on the decode budget.
#include <openexr.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/decoders/allocation_budget.hpp"
#include "image/decoders/format_decoders.hpp"

namespace korvo::decoders {
namespace {

struct Stream {
    std::span<const std::uint8_t> bytes;
};

// A read at or past the end returns 0 and one crossing it is shortened: 20 bytes at offset 90 of
// 100 give 10.
int64_t read_fn(exr_const_context_t, void* user, void* buffer, uint64_t size, uint64_t offset,
                exr_stream_error_func_ptr_t) {
    const auto* s = static_cast<const Stream*>(user);
    if (offset >= s->bytes.size()) return 0;
    const uint64_t n = std::min<uint64_t>(size, s->bytes.size() - offset);
    std::memcpy(buffer, s->bytes.data() + offset, static_cast<std::size_t>(n));
    return static_cast<int64_t>(n);
}

int64_t size_fn(exr_const_context_t, void* user) {
    return static_cast<int64_t>(static_cast<const Stream*>(user)->bytes.size());
}

void on_error(exr_const_context_t, exr_result_t, const char*) {
    // The result codes tell what failed; nothing is printed.
}

std::unexpected<ConversionError> bad(exr_result_t code) {
    return cannot_decode("OpenEXR", exr_get_default_error_message(code));
}

// Owns the library context so that every return from decode_openexr, early or not, ends it with
// exr_finish.
class Context {
public:
    ~Context() {
        if (ctx_ != nullptr) exr_finish(&ctx_);
    }
    exr_context_t* out() { return &ctx_; }
    exr_const_context_t get() const { return ctx_; }

private:
    exr_context_t ctx_ = nullptr;
};

// Decodes one chunk into `buffer` (grown as needed).
exr_result_t decode_chunk(exr_const_context_t ctx, const exr_chunk_info_t& chunk, exr_decode_pipeline_t& decoder,
                          bool& initialised, std::vector<std::uint8_t>& buffer) {
    // The first chunk sets the pipeline up; later chunks only update it, so one pipeline serves
    // the whole part.
    exr_result_t rv = initialised ? exr_decoding_update(ctx, 0, &chunk, &decoder)
                                  : exr_decoding_initialize(ctx, 0, &chunk, &decoder);
    if (rv != EXR_ERR_SUCCESS) return rv;
    initialised = true;
    // Bytes this chunk needs across all channels, e.g. 64 wide, 16 lines, three half channels: 64
    // × 16 × 2 × 3 = 6144.
    std::uint64_t total = 0;
    for (int c = 0; c < decoder.channel_count; ++c) {
        const auto& ch = decoder.channels[c];
        if (ch.width < 0 || ch.height < 0) return EXR_ERR_CORRUPT_CHUNK;
        total += std::uint64_t(ch.width) * std::uint64_t(ch.height) * std::uint64_t(ch.bytes_per_element);
    }
    // A chunk alone larger than the decode limit fails before any buffer is grown.
    if (total > kMaxDecodedImageBytes) return EXR_ERR_OUT_OF_MEMORY;
    // The buffer only grows, so later smaller chunks reuse it and memory follows the largest
    // chunk.
    if (buffer.size() < total) buffer.resize(static_cast<std::size_t>(total));
    std::uint8_t* p = buffer.data();
    for (int c = 0; c < decoder.channel_count; ++c) {
        auto& ch = decoder.channels[c];
        // Channels are laid out one after another in the buffer, each kept in its file type and
        // width, so no conversion is asked for.
        ch.decode_to_ptr = p;
        ch.user_bytes_per_element = ch.bytes_per_element;
        ch.user_data_type = ch.data_type;
        ch.user_pixel_stride = ch.bytes_per_element;
        ch.user_line_stride = ch.width * ch.bytes_per_element;
        p += std::size_t(ch.width) * std::size_t(ch.height) * std::size_t(ch.bytes_per_element);
    }
    rv = exr_decoding_choose_default_routines(ctx, 0, &decoder);
    if (rv != EXR_ERR_SUCCESS) return rv;
    return exr_decoding_run(ctx, 0, &decoder);
}

}  // namespace

// Opens the first part with its reads and allocations routed through the hooks above, checks its
// storage and data window against the limit, then decodes each chunk of it in order.
Result<ImageSize> decode_openexr(std::span<const std::uint8_t> bytes) {
    Stream stream{bytes};
    AllocationBudget budget(kMaxDecodedImageBytes);
    exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
    init.error_handler_fn = on_error;
    init.alloc_fn = budget_malloc;
    init.free_fn = budget_free;
    init.user_data = &stream;
    init.read_fn = read_fn;
    init.size_fn = size_fn;
    // The library is asked not to rebuild a damaged chunk table, so such a file fails to read.
    init.flags = EXR_CONTEXT_FLAG_DISABLE_CHUNK_RECONSTRUCTION;

    Context context;
    exr_result_t rv = exr_start_read(context.out(), "memory", &init);
    // A failure after the budget ran out is reported as too large rather than as the library's
    // message.
    if (rv != EXR_ERR_SUCCESS) return budget.exhausted() ? too_large() : bad(rv);
    const exr_const_context_t ctx = context.get();

    exr_storage_t storage;
    exr_attr_box2i_t window;
    const exr_attr_chlist_t* channels = nullptr;
    if ((rv = exr_get_storage(ctx, 0, &storage)) != EXR_ERR_SUCCESS ||
        (rv = exr_get_data_window(ctx, 0, &window)) != EXR_ERR_SUCCESS ||
        (rv = exr_get_channels(ctx, 0, &channels)) != EXR_ERR_SUCCESS) {
        return bad(rv);
    }
    if (storage != EXR_STORAGE_SCANLINE && storage != EXR_STORAGE_TILED) {
        return cannot_decode("OpenEXR", "deep images are not supported");
    }
    // Computed in 64 bits: a window from INT32_MIN to INT32_MAX gives 2^32, which is refused; min
    // 0, max 1919 gives 1920.
    const std::int64_t w = std::int64_t{window.max.x} - window.min.x + 1;
    const std::int64_t h = std::int64_t{window.max.y} - window.min.y + 1;
    if (w <= 0 || h <= 0 || w > UINT32_MAX || h > UINT32_MAX) return cannot_decode("OpenEXR", "invalid data window");
    std::uint64_t pixel_bytes = 0;
    // Half channels take 2 bytes, every other type 4, so half RGBA gives 8 bytes per pixel.
    for (int c = 0; c < channels->num_channels; ++c) {
        pixel_bytes += channels->entries[c].pixel_type == EXR_PIXEL_HALF ? 2 : 4;
    }
    if (!fits_decoded_limit(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), pixel_bytes)) {
        return too_large();
    }

    exr_decode_pipeline_t decoder = EXR_DECODE_PIPELINE_INITIALIZER;
    bool initialised = false;
    std::vector<std::uint8_t> buffer;
    exr_chunk_info_t chunk;
    if (storage == EXR_STORAGE_SCANLINE) {
        int32_t lines = 0;
        rv = exr_get_scanlines_per_chunk(ctx, 0, &lines);
        // Chunk starts step by the lines per chunk; with 16 lines over y 0 to 99 they are 0, 16,
        // ..., 96.
        for (std::int64_t y = window.min.y; rv == EXR_ERR_SUCCESS && y <= window.max.y; y += lines) {
            rv = exr_read_scanline_chunk_info(ctx, 0, static_cast<int>(y), &chunk);
            if (rv == EXR_ERR_SUCCESS) rv = decode_chunk(ctx, chunk, decoder, initialised, buffer);
        }
    } else {
        int32_t level_w = 0, level_h = 0, tile_w = 0, tile_h = 0;
        // Only level 0 is read; tile counts round up, e.g. 1000 pixels in 64-pixel tiles give 16.
        rv = exr_get_level_sizes(ctx, 0, 0, 0, &level_w, &level_h);
        if (rv == EXR_ERR_SUCCESS) rv = exr_get_tile_sizes(ctx, 0, 0, 0, &tile_w, &tile_h);
        if (rv == EXR_ERR_SUCCESS && (tile_w <= 0 || tile_h <= 0)) rv = EXR_ERR_INVALID_ATTR;
        const std::int64_t tiles_x = rv == EXR_ERR_SUCCESS ? (std::int64_t{level_w} + tile_w - 1) / tile_w : 0;
        const std::int64_t tiles_y = rv == EXR_ERR_SUCCESS ? (std::int64_t{level_h} + tile_h - 1) / tile_h : 0;
        for (std::int64_t ty = 0; rv == EXR_ERR_SUCCESS && ty < tiles_y; ++ty) {
            for (std::int64_t tx = 0; rv == EXR_ERR_SUCCESS && tx < tiles_x; ++tx) {
                rv = exr_read_tile_chunk_info(ctx, 0, static_cast<int>(tx), static_cast<int>(ty), 0, 0, &chunk);
                if (rv == EXR_ERR_SUCCESS) rv = decode_chunk(ctx, chunk, decoder, initialised, buffer);
            }
        }
    }
    // Destroyed before the result is checked, so failed decodes release the pipeline too; an
    // uninitialised one is skipped.
    if (initialised) exr_decoding_destroy(ctx, &decoder);
    if (rv != EXR_ERR_SUCCESS) return budget.exhausted() ? too_large() : bad(rv);
    return ImageSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

}  // namespace korvo::decoders
