/*
 * Hashes byte strings under a 64-bit key that is drawn once per thread. Each step multiplies two
 * 64-bit words into a 128-bit product and folds its two halves together. The input is seeded by
 * its length, then taken eight bytes at a time, then any shorter tail.
 */
#include "core/keyed_hash.hpp"

#include <chrono>
#include <cstring>
#include <random>

namespace korvo {

namespace {

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

std::uint64_t load(const char* p, std::size_t n) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    return v;
}

std::uint64_t draw_key() {
    std::uint64_t key = 0;
    try {
        std::random_device device;
        key = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No random source: fall back to the clock and an address.
    }
    int local = 0;
    key ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    key ^= reinterpret_cast<std::uintptr_t>(&local);
    // The final or with 1 makes every key odd, so the key is never zero.
    return mix(key ^ 0x9E3779B97F4A7C15ULL, 0xD6E8FEB86659FD93ULL) | 1;
}

}  // namespace

std::uint64_t hash_key() {
    // Drawn on a thread's first call and fixed after that, so hashes agree within one thread but
    // may differ between threads.
    thread_local const std::uint64_t key = draw_key();
    return key;
}

std::uint64_t keyed_hash_bytes(std::string_view bytes, std::uint64_t key) {
    constexpr std::uint64_t k1 = 0xA0761D6478BD642FULL;
    constexpr std::uint64_t k2 = 0xE7037ED1A0B428DBULL;
    std::uint64_t h = key ^ mix(bytes.size() ^ k1, key ^ k2);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n >= 8) {
        h = mix(h ^ load(p, 8) ^ k1, key ^ k2);
        p += 8;
        n -= 8;
    }
    if (n > 0) h = mix(h ^ load(p, n) ^ k2, key ^ k1);
    return mix(h, k1 ^ key);
}

}  // namespace korvo
