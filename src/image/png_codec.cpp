// The only file that talks to libpng.
//
// libpng reports errors by longjmp. The jump must never cross a C++ frame
// that owns anything, so every libpng call that can fail runs inside one of
// the two plain functions below (png_read_header_raw, png_read_rows_raw):
// they hold the setjmp, touch only the plain PngSession, and the callbacks
// they trigger copy texts into fixed buffers. Everything with a destructor
// lives in the C++ callers, outside the jump's reach.
#include "image/png_codec.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <utility>

namespace korvo {
namespace {

constexpr std::size_t kMessageCapacity = 200;

// Plain data shared with the callbacks; no destructors, safe to jump over.
struct PngSession {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
    png_structp png;
    png_infop info;
    char message[kMessageCapacity];
    png_uint_32 width;
    png_uint_32 height;
    int bit_depth;
    int color_type;
    int interlace;
    std::size_t row_bytes;
};

extern "C" void on_png_error(png_structp png, png_const_charp text) {
    auto* s = static_cast<PngSession*>(png_get_error_ptr(png));
    std::size_t n = 0;
    if (text != nullptr) {
        while (n + 1 < kMessageCapacity && text[n] != '\0') {
            s->message[n] = text[n];
            ++n;
        }
    }
    s->message[n] = '\0';
    png_longjmp(png, 1);
}

extern "C" void on_png_warning(png_structp, png_const_charp) {
    // Warnings (damaged ancillary chunks and the like) change nothing we use.
}

extern "C" void on_png_read(png_structp png, png_bytep out, std::size_t count) {
    auto* s = static_cast<PngSession*>(png_get_io_ptr(png));
    if (count > s->size - s->position) png_error(png, "unexpected end of data");
    std::memcpy(out, s->data + s->position, count);
    s->position += count;
}

// Reads the chunks up to the first IDAT. With `expand_interlace` the
// de-interlacing pass count is set up so that the row length is final.
// Returns 0 on success, 1 after an error (text in s->message).
int png_read_header_raw(PngSession* s, int expand_interlace) {
    if (setjmp(png_jmpbuf(s->png))) return 1;
    png_set_read_fn(s->png, s, on_png_read);
    png_read_info(s->png, s->info);
    png_get_IHDR(s->png, s->info, &s->width, &s->height, &s->bit_depth, &s->color_type,
                 &s->interlace, nullptr, nullptr);
    if (expand_interlace) {
        png_set_interlace_handling(s->png);
        png_read_update_info(s->png, s->info);
    }
    s->row_bytes = png_get_rowbytes(s->png, s->info);
    return 0;
}

int png_read_rows_raw(PngSession* s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s->png))) return 1;
    png_read_image(s->png, rows);
    return 0;
}

// Owns the libpng structures of one reading.
class PngReader {
public:
    explicit PngReader(std::span<const std::uint8_t> bytes) {
        std::memset(&s_, 0, sizeof s_);
        s_.data = bytes.data();
        s_.size = bytes.size();
        s_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s_, on_png_error, on_png_warning);
        if (s_.png != nullptr) s_.info = png_create_info_struct(s_.png);
    }
    ~PngReader() {
        if (s_.png != nullptr) png_destroy_read_struct(&s_.png, s_.info ? &s_.info : nullptr, nullptr);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ready() const { return s_.png != nullptr && s_.info != nullptr; }
    PngSession& session() { return s_; }
    std::string message() const { return std::string(s_.message); }

private:
    PngSession s_;
};

std::unexpected<ConversionError> decode_error(std::string text) {
    return fail_other("PNG decode error: " + text);
}

Result<PngHeader> header_of(PngReader& reader, bool expand_interlace) {
    if (!reader.ready()) return decode_error("cannot create the PNG reader");
    if (png_read_header_raw(&reader.session(), expand_interlace ? 1 : 0) != 0) {
        return decode_error(reader.message());
    }
    const PngSession& s = reader.session();
    PngHeader h;
    h.width = s.width;
    h.height = s.height;
    h.color_type = static_cast<PngColorType>(s.color_type);
    h.bit_depth = static_cast<std::uint8_t>(s.bit_depth);
    h.interlaced = s.interlace != PNG_INTERLACE_NONE;
    return h;
}

}  // namespace

Result<PngHeader> read_png_header(std::span<const std::uint8_t> bytes) {
    PngReader reader(bytes);
    return header_of(reader, false);
}

Result<DecodedPng> decode_png(std::span<const std::uint8_t> bytes) {
    PngReader reader(bytes);
    auto header = header_of(reader, true);
    if (!header) return std::unexpected(std::move(header.error()));

    // The size is worked out in 64 bits before anything is allocated: a few
    // bytes of header can claim gigabytes of samples.
    const std::uint64_t row_bytes = reader.session().row_bytes;
    const std::uint64_t rows = header->height;
    if (row_bytes == 0 || rows == 0 || row_bytes > UINT64_MAX / rows) {
        return fail_other("PNG: could not determine output buffer size");
    }
    const std::uint64_t total = row_bytes * rows;
    if (total > kMaxDecodedPngBytes) {
        return decode_error("the decoded image would take more than 512 MiB");
    }

    DecodedPng out;
    out.width = header->width;
    out.height = header->height;
    out.color_type = header->color_type;
    out.bit_depth = header->bit_depth;
    out.row_bytes = static_cast<std::size_t>(row_bytes);
    out.pixels.assign(static_cast<std::size_t>(total), 0);
    std::vector<png_bytep> row_pointers(static_cast<std::size_t>(rows));
    for (std::size_t y = 0; y < row_pointers.size(); ++y) {
        row_pointers[y] = out.pixels.data() + y * out.row_bytes;
    }
    if (png_read_rows_raw(&reader.session(), row_pointers.data()) != 0) {
        return fail_other("PNG frame error: " + reader.message());
    }
    return out;
}

}  // namespace korvo
