#pragma once
// Used by list and table layout and their tests only; no conversion output holds a list or a table.
//
// Saturating arithmetic for the positions and sizes of lists and tables.
// Spans, cursors and row counts come from the document and are 64-bit; a
// huge span or a very long table stops at the largest length instead of
// wrapping into negative coordinates.
#include <cstdint>
#include <limits>

#include "types/length.hpp"

namespace korvo {

inline Length saturate_length(std::int64_t v) {
    if (v > std::numeric_limits<Length>::max()) return std::numeric_limits<Length>::max();
    if (v < std::numeric_limits<Length>::min()) return std::numeric_limits<Length>::min();
    return static_cast<Length>(v);
}

inline std::int64_t saturating_add64(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_add_overflow(a, b, &out)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

inline std::int64_t saturating_sub64(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_sub_overflow(a, b, &out)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

inline std::int64_t saturating_mul64(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_mul_overflow(a, b, &out)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    }
    return out;
}

inline std::uint64_t saturating_add_u64(std::uint64_t a, std::uint64_t b) {
    std::uint64_t out;
    if (__builtin_add_overflow(a, b, &out)) return std::numeric_limits<std::uint64_t>::max();
    return out;
}

// a + b, held to the Length range.
inline Length add_lengths(std::int64_t a, std::int64_t b) { return saturate_length(saturating_add64(a, b)); }

// count × unit, held to the Length range (a row span of 1e18 rows of 30 pt).
inline Length times_length(std::uint64_t count, Length unit) {
    const std::int64_t c = count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                               ? std::numeric_limits<std::int64_t>::max()
                               : static_cast<std::int64_t>(count);
    return saturate_length(saturating_mul64(c, unit));
}

}  // namespace korvo
