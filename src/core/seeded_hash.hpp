#pragma once
// Hashing of document-supplied keys. The seed is drawn per thread from the
// operating system's random source, so a document cannot be crafted to make
// its keys collide.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

std::uint64_t hash_seed();
std::uint64_t seeded_hash_bytes(std::string_view bytes, std::uint64_t seed);

// For unordered containers keyed by text; also finds std::string keys by
// std::string_view.
struct SeededStringHash {
    using is_transparent = void;
    std::uint64_t seed = hash_seed();
    std::size_t operator()(std::string_view s) const { return seeded_hash_bytes(s, seed); }
};

}  // namespace korvo
