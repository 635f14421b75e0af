/*
 * Hashes byte strings under a 64-bit seed, using a folded 128-bit multiply as the mixing step. It
 * also draws a per-thread random seed for callers that want one.
 */
#include "core/seeded_hash.hpp"

#include <chrono>
#include <cstring>
#include <random>

namespace korvo {

namespace {

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

// Copies n bytes, at most 8, into the low-addressed bytes of a zeroed word. The resulting value
// therefore depends on the host byte order.
std::uint64_t load(const char* p, std::size_t n) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    return v;
}

std::uint64_t draw_seed() {
    std::uint64_t seed = 0;
    try {
        std::random_device device;
        seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No random source: fall back to the clock and an address.
    }
    int local = 0;
    seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= reinterpret_cast<std::uintptr_t>(&local);
    // Setting the low bit keeps the seed odd, and so never zero.
    return mix(seed ^ 0x9E3779B97F4A7C15ULL, 0xD6E8FEB86659FD93ULL) | 1;
}

}  // namespace

std::uint64_t hash_seed() {
    // thread_local gives each thread its own seed. A hash made with hash_seed() in one thread need
    // not match the same bytes hashed in another thread.
    thread_local const std::uint64_t seed = draw_seed();
    return seed;
}

std::uint64_t seeded_hash_bytes(std::string_view bytes, std::uint64_t seed) {
    constexpr std::uint64_t k1 = 0xA0761D6478BD642FULL;
    constexpr std::uint64_t k2 = 0xE7037ED1A0B428DBULL;
    std::uint64_t h = seed ^ mix(bytes.size() ^ k1, seed ^ k2);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n >= 8) {
        h = mix(h ^ load(p, 8) ^ k1, seed ^ k2);
        p += 8;
        n -= 8;
    }
    // A tail of 1 to 7 bytes is folded in with the two constants swapped.
    if (n > 0) h = mix(h ^ load(p, n) ^ k2, seed ^ k1);
    return mix(h, k1 ^ seed);
}

}  // namespace korvo
