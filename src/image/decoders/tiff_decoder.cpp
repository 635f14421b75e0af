// The only file that includes libtiff. The file is read from memory through
// client procedures; errors and warnings go to per-file handlers (nothing is
// printed); libtiff's single allocations are capped at the decode limit.
#include <tiffio.h>

#include <cstring>
#include <memory>
#include <string>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/decoders/format_decoders.hpp"

namespace korvo::decoders {
namespace {

struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::uint64_t position = 0;
    std::string first_error;
};

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t size) {
    auto* f = static_cast<MemoryFile*>(handle);
    if (size <= 0 || f->position >= f->bytes.size()) return 0;
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), f->bytes.size() - f->position);
    std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = f->position;
    else if (whence == SEEK_END) base = f->bytes.size();
    else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    f->position = base + offset;  // reading past the end gives no data
    return f->position;
}

int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char*, va_list) {
    auto* f = static_cast<MemoryFile*>(user);
    if (f->first_error.empty()) f->first_error = module != nullptr && *module ? module : "libtiff";
    return 1;  // handled: nothing reaches libtiff's global handler
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

std::unexpected<ConversionError> bad(const MemoryFile& f, std::string_view fallback) {
    if (f.first_error.empty()) return cannot_decode("TIFF", fallback);
    return cannot_decode("TIFF", "error in " + f.first_error);
}

}  // namespace

Result<ImageSize> decode_tiff(std::span<const std::uint8_t> bytes) {
    MemoryFile file{bytes, 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return cannot_decode("TIFF", "out of memory");
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxDecodedImageBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &file);
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &file, read_proc, write_proc, seek_proc, close_proc, size_proc,
                                  map_proc, unmap_proc, options);
    TIFFOpenOptionsFree(options);
    if (tif == nullptr) return bad(file, "invalid header");

    struct Closer {
        TIFF* t;
        ~Closer() { TIFFClose(t); }
    } closer{tif};

    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height)) {
        return bad(file, "missing image size");
    }
    if (width == 0 || height == 0) return cannot_decode("TIFF", "zero width or height");
    if (!fits_decoded_limit(width, height, 4)) return too_large();
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif, reason)) return cannot_decode("TIFF", "unsupported image layout");
    // Every strip or tile must lie inside the file before the raster is
    // made, so that a few bytes cannot claim hundreds of megabytes.
    const std::uint32_t striles = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (std::uint32_t s = 0; s < striles; ++s) {
        const std::uint64_t offset = TIFFGetStrileOffset(tif, s);
        const std::uint64_t count = TIFFGetStrileByteCount(tif, s);
        if (count == 0 || offset > bytes.size() || count > bytes.size() - offset) {
            return cannot_decode("TIFF", "truncated pixel data");
        }
    }
    // Left uninitialised: the decoder writes every pixel or fails.
    std::unique_ptr<std::uint32_t[]> raster(new std::uint32_t[std::size_t{width} * height]);
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster.get(), ORIENTATION_TOPLEFT, 1)) {
        return bad(file, "damaged image data");
    }
    return ImageSize{width, height};
}

}  // namespace korvo::decoders
