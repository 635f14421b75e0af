/*
 * Computes a keyed 64-bit string hash. Each thread draws a 128-bit key once, and the state starts
 * as that key mixed with fixed constants. Input is absorbed eight little-endian bytes at a time
 * with one round each, and three more rounds finish. Hashes therefore differ between threads and
 * runs and must not be stored or compared across them.
 */
#include "layout/ids/seeded_hash.hpp"

#include <chrono>
#include <random>

namespace korvo {
namespace {

struct SipKey {
    std::uint64_t k0;
    std::uint64_t k1;
};

SipKey draw_key() {
    std::uint64_t words[2] = {0, 0};
    try {
        std::random_device rd;
        // Each 64-bit word joins two draws, the first shifted into the high half.
        words[0] = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
        words[1] = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    } catch (...) {
        // No random source: a clock-derived key still varies between runs.
        auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // The two words use different constants and the second uses the complement, so they differ
        // even though they come from one clock reading.
        words[0] = t * 0x9E3779B97F4A7C15ull;
        words[1] = ~t * 0xC2B2AE3D27D4EB4Full;
    }
    return {words[0], words[1]};
}

const SipKey& thread_key() {
    // Drawn on the thread's first hash and reused for all later ones.
    thread_local const SipKey key = draw_key();
    return key;
}

// Every caller passes b between 13 and 32, so neither shift reaches 64.
constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
        v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
    }
    void absorb(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

std::uint64_t load_le64(const unsigned char* p, std::size_t n) {
    std::uint64_t m = 0;
    // Assembles up to eight bytes little-endian; with n 0 the result is 0.
    for (std::size_t i = 0; i < n; ++i) m |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return m;
}

}  // namespace

std::uint64_t seeded_hash(std::string_view data) {
    const SipKey& key = thread_key();
    SipState s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull,
               key.k0 ^ 0x6c7967656e657261ull, key.k1 ^ 0x7465646279746573ull};
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t n = data.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) s.absorb(load_le64(p + i, 8));
    // The last block holds the 0 to 7 leftover bytes, with the length's low byte on top, so
    // strings that differ only by trailing zero bytes still differ. Ten bytes give one full block,
    // then two bytes with 10 on top.
    s.absorb(load_le64(p + i, n - i) | (static_cast<std::uint64_t>(n & 0xff) << 56));
    // Marks the start of finalization, so the extra rounds differ from absorbing.
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace korvo
