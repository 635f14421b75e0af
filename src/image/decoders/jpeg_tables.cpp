#include "image/decoders/jpeg_tables.hpp"

#include <cstddef>
#include <cstring>
#include <vector>

#include "types/byte_order.hpp"

namespace korvo::decoders {
namespace {

bool dht_sane(const std::uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        if (n - i < 17) return false;
        const std::uint8_t table = p[i];
        if ((table >> 4) > 1 || (table & 0x0F) > 3) return false;
        std::size_t codes = 0;
        for (int k = 1; k <= 16; ++k) codes += p[i + k];
        if (codes > 256 || n - i - 17 < codes) return false;
        i += 17 + codes;
    }
    return true;
}

}  // namespace

bool jpeg_huffman_tables_sane(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* d = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t pos = 2;  // after SOI
    while (pos + 1 < n) {
        if (d[pos] != 0xFF) {
            // Entropy-coded data: on to the next marker that is neither a
            // stuffed zero nor a restart marker.
            ++pos;
            continue;
        }
        const std::uint8_t m = d[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (m == 0x00 || m == 0x01 || m == 0xD8 || m == 0xD9 || (m >= 0xD0 && m <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (n - pos < 4) return true;
        const std::size_t length = load_be16(d + pos + 2);
        if (length < 2) return false;
        if (m == 0xC4) {
            if (length <= n - pos - 2) {
                if (!dht_sane(d + pos + 4, length - 2)) return false;
            } else {
                // Cut short: stb_image reads zeros past the end, so the
                // table is checked as it will see it.
                std::vector<std::uint8_t> padded(length - 2, 0);
                std::memcpy(padded.data(), d + pos + 4, n - pos - 4);
                return dht_sane(padded.data(), padded.size());
            }
        }
        if (length > n - pos - 2) return true;
        pos += 2 + length;
    }
    return true;
}

}  // namespace korvo::decoders
