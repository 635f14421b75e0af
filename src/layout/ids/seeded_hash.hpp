#pragma once
// String hashing for maps keyed by document text (element ids). The key is
// drawn once per thread from the operating system's random source, so a
// document cannot be crafted to make the map's buckets collide.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

// SipHash-1-3 of `data` under the calling thread's key.
std::uint64_t seeded_hash(std::string_view data);

struct SeededStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return static_cast<std::size_t>(seeded_hash(s)); }
    std::size_t operator()(const std::string& s) const { return (*this)(std::string_view(s)); }
    std::size_t operator()(const char* s) const { return (*this)(std::string_view(s)); }
};

}  // namespace korvo
