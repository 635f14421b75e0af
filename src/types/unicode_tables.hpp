#pragma once
// The generated Unicode tables (unicode_tables.cpp); read only by unicode.cpp.
#include <cstddef>
#include <cstdint>

namespace korvo::unicode_tables {

struct CodeRange {
    std::uint32_t first;
    std::uint32_t last;
};

// `count` code points from `start`, `stride` apart, each lower-cased by adding `delta`.
struct LowerRun {
    std::uint32_t start;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

// A lower-case mapping to more than one code point.
struct LowerMulti {
    std::uint32_t code_point;
    std::uint8_t length;
    std::uint32_t lower[3];
};

extern const std::uint32_t category_runs[];
extern const std::size_t category_runs_size;
extern const CodeRange white_space[];
extern const std::size_t white_space_size;
extern const CodeRange cased[];
extern const std::size_t cased_size;
extern const CodeRange case_ignorable[];
extern const std::size_t case_ignorable_size;
extern const LowerRun lower_runs[];
extern const std::size_t lower_runs_size;
extern const LowerMulti lower_multi[];
extern const std::size_t lower_multi_size;

}  // namespace korvo::unicode_tables
