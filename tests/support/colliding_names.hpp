#pragma once
// Names that the standard library's unkeyed std::hash<std::string_view>
// (libstdc++ on 64-bit: MurmurHash2 over 8-byte blocks from a fixed start)
// gives one and the same value: the keys a crafted document would use
// against a hash table that is not keyed. Shared by the tests and the
// benchmarks.
//
// Each 8-byte block updates the state as h = (h ^ f(block)) * m, where f is
// a bijection. From a known state, two pairs of blocks (a1 a2) and (b1 b2)
// lead to the same next state when f(b2) = (h ^ f(a1)) * m ^ f(a2) ^
// (h ^ f(b1)) * m; a2 is drawn until that b2 is letters and digits only.
// k such stages, each taken either way, give 2^k names of one hash.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvo::test {

namespace colliding_detail {

constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
constexpr std::uint64_t kStart = 0xc70f6907ULL;

constexpr std::uint64_t inverse(std::uint64_t odd) {
    std::uint64_t x = odd;  // right to 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
    return x;
}
constexpr std::uint64_t kMulInverse = inverse(kMul);

constexpr std::uint64_t shift_mix(std::uint64_t v) { return v ^ (v >> 47); }  // its own inverse
constexpr std::uint64_t scramble(std::uint64_t block) { return shift_mix(block * kMul) * kMul; }
constexpr std::uint64_t unscramble(std::uint64_t v) { return shift_mix(v * kMulInverse) * kMulInverse; }

// The host's own byte order, as std::hash reads its blocks (not a fixed one).
inline std::uint64_t load(std::string_view eight) {
    std::uint64_t v = 0;
    std::memcpy(&v, eight.data(), 8);
    return v;
}

inline std::string store(std::uint64_t v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

inline bool alphanumeric(std::string_view s) {
    for (char c : s) {
        if (kAlphabet.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// A fixed stream of letters and digits (splitmix64).
struct Letters {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    std::string next_eight() {
        std::string s;
        for (int i = 0; i < 8; ++i) {
            state += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            s += kAlphabet[(z ^ (z >> 31)) % kAlphabet.size()];
        }
        return s;
    }
};

}  // namespace colliding_detail

// 2^stages distinct names of 16 * stages letters and digits (stages from 1
// to 20), all of one std::hash<std::string_view> value on libstdc++; a test
// checks that they are.
inline std::vector<std::string> names_sharing_one_std_hash(unsigned stages) {
    using namespace colliding_detail;
    Letters letters;
    std::uint64_t h = kStart ^ (std::uint64_t{16} * stages * kMul);
    std::vector<std::pair<std::string, std::string>> choices;
    for (unsigned s = 0; s < stages; ++s) {
        const std::string a1 = letters.next_eight();
        std::string b1 = letters.next_eight();
        while (b1 == a1) b1 = letters.next_eight();
        const std::uint64_t left = (h ^ scramble(load(a1))) * kMul;
        const std::uint64_t right = (h ^ scramble(load(b1))) * kMul;
        for (;;) {
            const std::string a2 = letters.next_eight();
            const std::string b2 = store(unscramble(left ^ scramble(load(a2)) ^ right));
            if (!alphanumeric(b2)) continue;
            choices.emplace_back(a1 + a2, b1 + b2);
            h = (left ^ scramble(load(a2))) * kMul;
            break;
        }
    }
    std::vector<std::string> names(std::size_t{1} << stages);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (unsigned s = 0; s < stages; ++s) names[i] += (i >> s) & 1 ? choices[s].second : choices[s].first;
    }
    return names;
}

}  // namespace korvo::test
