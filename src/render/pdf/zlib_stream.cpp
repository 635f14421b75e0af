// The only file that talks to zlib's compressor.
#include "render/pdf/zlib_stream.hpp"

#include <zlib.h>

#include <algorithm>
#include <string_view>

#include "types/number_format.hpp"

namespace korvo {
namespace {

// A chunk size that fits zlib's 32-bit counters.
constexpr std::size_t kChunk = std::size_t{1} << 20;

class Deflater {
public:
    Deflater() = default;
    ~Deflater() {
        if (open_) deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    int open(int level) {
        const int rc = deflateInit(&z_, level);
        open_ = rc == Z_OK;
        return rc;
    }
    z_stream& stream() { return z_; }

private:
    z_stream z_{};
    bool open_ = false;
};

std::string zlib_text(const z_stream& z, int rc) {
    if (z.msg != nullptr) return std::string(z.msg);
    switch (rc) {
        case Z_STREAM_ERROR: return "stream error";
        case Z_DATA_ERROR: return "data error";
        case Z_MEM_ERROR: return "insufficient memory";
        case Z_BUF_ERROR: return "buffer error";
        case Z_VERSION_ERROR: return "incompatible version";
        default: {
            std::string text = "error ";
            append_int(text, rc);
            return text;
        }
    }
}

}  // namespace

Result<std::string> zlib_compress_stream(std::span<const std::uint8_t> data, int level) {
    Deflater deflater;
    z_stream& z = deflater.stream();
    if (int rc = deflater.open(level); rc != Z_OK) return fail_other("Compression error: " + zlib_text(z, rc));

    std::string out;
    // A first guess that fits well-compressing data; the loop grows it.
    out.resize(std::min(data.size() / 2, kChunk) + 64);
    std::size_t produced = 0;
    std::size_t consumed = 0;

    auto step = [&](int flush) -> int {
        if (produced == out.size()) out.resize(out.size() + std::max(out.size() / 2, kChunk));
        const std::size_t in_now = std::min(data.size() - consumed, kChunk);
        const std::size_t out_now = std::min(out.size() - produced, kChunk);
        z.next_in = const_cast<Bytef*>(data.data() + consumed);
        z.avail_in = static_cast<uInt>(in_now);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(out_now);
        const int rc = deflate(&z, flush);
        consumed += in_now - z.avail_in;
        produced += out_now - z.avail_out;
        return rc;
    };

    while (consumed < data.size()) {
        const int rc = step(Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_BUF_ERROR) return fail_other("Compression error: " + zlib_text(z, rc));
    }
    while (true) {
        const int rc = step(Z_FINISH);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return fail_other("Compression finish error: " + zlib_text(z, rc));
    }
    out.resize(produced);
    return out;
}

}  // namespace korvo
