#pragma once
// Hashing of document-supplied keys. The key is drawn per thread from the
// operating system's random source, so a document cannot be crafted to make
// its keys collide.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

std::uint64_t hash_key();
std::uint64_t keyed_hash_bytes(std::string_view bytes, std::uint64_t key);

// For unordered containers keyed by text; also finds std::string keys by
// std::string_view.
struct KeyedStringHash {
    using is_transparent = void;
    std::uint64_t key = hash_key();
    std::size_t operator()(std::string_view s) const { return keyed_hash_bytes(s, key); }
};

}  // namespace korvo
