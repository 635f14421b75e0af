#pragma once
// Lengths, percentages and points, and the integer helpers every stage uses
// for document-controlled arithmetic.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

// Signed count of millipoints (1 pt = 1000). Absence is expressed by the
// container, never by a special value.
using Length = std::int32_t;

// A fraction: 50% is 0.5.
using Percentage = double;

inline constexpr Length kInch = 72000;

// Millipoints per unit for the absolute units every length syntax shares:
// "pt", "mm", "cm" and "in" (exact spelling); no value for any other text.
// Each syntax adds its own relative units (px, em, ex) on top.
std::optional<double> millipoints_per_unit(std::string_view unit);

// A4, the default page size of layout and of the PDF configuration.
inline constexpr Length kA4Width = 595276;   // 210 mm
inline constexpr Length kA4Height = 841890;  // 297 mm

struct Point {
    Length x = 0;
    Length y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Float to integer: truncates towards zero, saturates at the type's range,
// and gives 0 for not-a-number. Every float-to-integer conversion uses it.
template <class Int>
inline Int saturating_cast(double x) {
    if (x != x) return 0;
    if (x <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // max() of 32- and 64-bit types is not exact as a double; compare with 2^bits.
    if (x >= std::ldexp(1.0, std::numeric_limits<Int>::digits)) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

// Rounds half away from zero, then saturates to the 32-bit range (NaN gives 0).
Length round_to_millipoints(double x);

// Wrapping (32-bit two's complement) arithmetic for sums of document lengths;
// plain signed overflow would be undefined behaviour.
constexpr Length length_add(Length a, Length b) {
    return static_cast<Length>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr Length length_sub(Length a, Length b) {
    return static_cast<Length>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr Length length_neg(Length a) {
    return static_cast<Length>(0u - static_cast<std::uint32_t>(a));
}
constexpr Length length_mul(Length a, std::int64_t k) {
    return static_cast<Length>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(k)));
}
// Millipoints divided by a count of at least 1, truncated towards zero.
constexpr Length length_div(Length a, std::int64_t count) {
    return static_cast<Length>(static_cast<std::int64_t>(a) / count);
}

// "12pt", "12.5pt", "-5pt", "0.001pt".
std::string format_length(Length v);
void append_length(std::string& out, Length v);
// "Length(12pt)".
std::string format_length_debug(Length v);
void append_length_debug(std::string& out, Length v);
// "Percentage(50%)".
std::string format_percentage_debug(Percentage p);
void append_percentage_debug(std::string& out, Percentage p);
// "Point(10pt, 20pt)"; also the debug text.
std::string format_point(Point p);
void append_point(std::string& out, Point p);

}  // namespace korvo
