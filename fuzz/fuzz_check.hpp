#pragma once
// What every fuzz target shares: the entry point libFuzzer calls, the input
// as text, and checks of the results that abort like a crash when they fail,
// so that libFuzzer and the corpus replay report them alike.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define KORVO_FUZZ_STRINGIFY2(x) #x
#define KORVO_FUZZ_STRINGIFY(x) KORVO_FUZZ_STRINGIFY2(x)
#define FUZZ_CHECK(cond)                                                                              \
    do {                                                                                              \
        if (!(cond)) {                                                                                \
            std::fputs("fuzz check failed: " #cond " (" __FILE__ ":" KORVO_FUZZ_STRINGIFY(__LINE__) ")\n", \
                       stderr);                                                               \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

namespace korvo::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> as_bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

// Whether `part` is a view into `whole` (an empty view anywhere counts).
inline bool inside(std::string_view whole, std::string_view part) {
    if (part.empty()) return true;
    const auto* w = whole.data();
    const auto* p = part.data();
    return p >= w && p + part.size() <= w + whole.size();
}

}  // namespace korvo::fuzz
