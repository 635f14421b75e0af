#pragma once
// The only places where numbers become text and text becomes numbers.
// Never printf, iostreams or strtod: the host process may change the locale.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

// Shortest text that reads back as the same double, positional (never an
// exponent), no fractional part when integral: 12, 12.5, 0.001, 0.0000001;
// NaN, inf, -inf. This is also the "shortest form" of PDF and SVG numbers.
void append_float_display(std::string& out, double v);
std::string format_float_display(double v);

// Shortest round-trip digits with at least one fractional digit (2.0, 0.5);
// exponent form at magnitudes >= 1e16 or non-zero below 1e-4 (1e16, 1e-5,
// 1.5e-7); NaN, inf, -inf.
void append_float_debug(std::string& out, double v);
std::string format_float_debug(double v);

// Fixed number of decimals (2, 3 or 4 in the writers), rounded to nearest.
void append_fixed(std::string& out, double v, int decimals);
std::string format_fixed(double v, int decimals);

// A whole count of thousandths (millipoints as points) in the forms above,
// without the detour through floating point: exactly what
// append_fixed(v / 1000.0, 3) and append_float_display(v / 1000.0) write,
// for any |v| below 2^50.
void append_thousandths_fixed(std::string& out, std::int64_t v);
void append_thousandths_display(std::string& out, std::int64_t v);

void append_int(std::string& out, std::int64_t v);
void append_uint(std::string& out, std::uint64_t v);

// The same texts written at `at`, which has room for kNumberChars more
// characters; each returns the end of what it wrote. For writers that put
// a whole line together before appending it.
inline constexpr std::size_t kNumberChars = 24;
char* write_thousandths_fixed(char* at, std::int64_t v);
char* write_thousandths_display(char* at, std::int64_t v);
char* write_uint(char* at, std::uint64_t v);

// The one decimal number syntax: optional sign, digits with optional point
// (at least one digit), optional exponent; or inf/infinity/nan in any case.
// The whole text must match. Correctly rounded; overflow gives infinity,
// underflow zero.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace korvo
