#include "types/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace korvo {

namespace {

// The shortest round-trip digits of a finite, non-zero magnitude and the
// decimal exponent of the first digit: value = d.ddd x 10^exponent.
struct ShortestDigits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

ShortestDigits shortest_digits(double magnitude) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    ShortestDigits d;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    // Exponent: 'e', a sign, then digits.
    int sign = 1;
    ++p;
    if (p < res.ptr && (*p == '-' || *p == '+')) {
        if (*p == '-') sign = -1;
        ++p;
    }
    int e = 0;
    for (; p < res.ptr; ++p) e = e * 10 + (*p - '0');
    d.exponent = sign * e;
    return d;
}

// NaN, inf and -inf; true when v was one of them.
bool append_special(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

// Positional notation of the digits; `min_fraction` is 0 or 1 digits.
void append_positional(std::string& out, const ShortestDigits& d, int min_fraction) {
    int point = d.exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out.append(d.digits, static_cast<std::size_t>(d.count));
        return;
    }
    if (point >= d.count) {
        out.append(d.digits, static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(point - d.count), '0');
        if (min_fraction > 0) out += ".0";
        return;
    }
    out.append(d.digits, static_cast<std::size_t>(point));
    out.push_back('.');
    out.append(d.digits + point, static_cast<std::size_t>(d.count - point));
}

}  // namespace

void append_float_display(std::string& out, double v) {
    if (append_special(out, v)) return;
    if (std::signbit(v)) out.push_back('-');
    double m = std::fabs(v);
    if (m == 0.0) {
        out.push_back('0');
        return;
    }
    append_positional(out, shortest_digits(m), 0);
}

std::string format_float_display(double v) {
    std::string s;
    append_float_display(s, v);
    return s;
}

void append_float_debug(std::string& out, double v) {
    if (append_special(out, v)) return;
    if (std::signbit(v)) out.push_back('-');
    double m = std::fabs(v);
    if (m == 0.0) {
        out += "0.0";
        return;
    }
    ShortestDigits d = shortest_digits(m);
    if (m >= 1e16 || m < 1e-4) {
        out.push_back(d.digits[0]);
        if (d.count > 1) {
            out.push_back('.');
            out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
        }
        out.push_back('e');
        append_int(out, d.exponent);
        return;
    }
    append_positional(out, d, 1);
}

std::string format_float_debug(double v) {
    std::string s;
    append_float_debug(s, v);
    return s;
}

void append_fixed(std::string& out, double v, int decimals) {
    if (append_special(out, v)) return;
    if (decimals < 0) decimals = 0;
    // 1e308 with a handful of decimals needs about 330 characters.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc{}) {
        // Only a precision far beyond any writer's use gets here.
        append_float_display(out, v);
        return;
    }
    out.append(buf, res.ptr);
}

std::string format_fixed(double v, int decimals) {
    std::string s;
    append_fixed(s, v, decimals);
    return s;
}

char* write_uint(char* at, std::uint64_t v) {
    return std::to_chars(at, at + kNumberChars, v).ptr;
}

namespace {

// The sign and whole part of v / 1000 and the three digits of its fraction.
char* write_thousandths(char* at, std::int64_t v, unsigned& fraction) {
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (v < 0) *at++ = '-';
    at = write_uint(at, magnitude / 1000);
    fraction = static_cast<unsigned>(magnitude % 1000);
    at[0] = '.';
    at[1] = static_cast<char>('0' + fraction / 100);
    at[2] = static_cast<char>('0' + fraction / 10 % 10);
    at[3] = static_cast<char>('0' + fraction % 10);
    return at;
}

}  // namespace

char* write_thousandths_fixed(char* at, std::int64_t v) {
    // v / 1000.0 lies far closer to v / 1000 than half a thousandth, so
    // rounding it to three decimals gives exactly these digits.
    unsigned fraction = 0;
    return write_thousandths(at, v, fraction) + 4;
}

char* write_thousandths_display(char* at, std::int64_t v) {
    // The shortest text that reads back as v / 1000.0 is v / 1000 itself
    // without trailing zeros: no shorter decimal lies within a unit of the
    // last place of a double of that size.
    unsigned fraction = 0;
    char* point = write_thousandths(at, v, fraction);
    if (fraction == 0) return point;
    std::size_t n = 4;
    while (point[n - 1] == '0') --n;
    return point + n;
}

void append_thousandths_fixed(std::string& out, std::int64_t v) {
    char buf[kNumberChars];
    out.append(buf, write_thousandths_fixed(buf, v));
}

void append_thousandths_display(std::string& out, std::int64_t v) {
    char buf[kNumberChars];
    out.append(buf, write_thousandths_display(buf, v));
}

void append_int(std::string& out, std::int64_t v) {
    char buf[kNumberChars];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void append_uint(std::string& out, std::uint64_t v) {
    char buf[kNumberChars];
    out.append(buf, write_uint(buf, v));
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != lower_word[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string_view body = text.substr(i);
    if (equals_ignoring_ascii_case(body, "inf") || equals_ignoring_ascii_case(body, "infinity")) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (equals_ignoring_ascii_case(body, "nan")) {
        double nan = std::numeric_limits<double>::quiet_NaN();
        return negative ? -nan : nan;
    }

    // Digits, optional point and digits, at least one digit in all.
    std::size_t pos = 0;
    std::size_t int_digits = 0;
    std::size_t frac_digits = 0;
    // Position of the first non-zero digit, as a power of ten of its place
    // (for telling overflow from underflow).
    std::int64_t lead_place = 0;
    bool seen_nonzero = false;
    while (pos < body.size() && is_digit(body[pos])) {
        ++int_digits;
        ++pos;
    }
    for (std::size_t k = 0; k < int_digits; ++k) {
        if (body[k] != '0') {
            lead_place = static_cast<std::int64_t>(int_digits - k) - 1;
            seen_nonzero = true;
            break;
        }
    }
    if (pos < body.size() && body[pos] == '.') {
        ++pos;
        std::size_t frac_start = pos;
        while (pos < body.size() && is_digit(body[pos])) {
            if (!seen_nonzero && body[pos] != '0') {
                lead_place = -static_cast<std::int64_t>(pos - frac_start) - 1;
                seen_nonzero = true;
            }
            ++frac_digits;
            ++pos;
        }
    }
    if (int_digits + frac_digits == 0) return std::nullopt;
    std::int64_t exponent = 0;
    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        ++pos;
        bool exp_negative = false;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
            exp_negative = body[pos] == '-';
            ++pos;
        }
        std::size_t exp_digits = 0;
        while (pos < body.size() && is_digit(body[pos])) {
            // Saturate: the value is long decided by then.
            if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (body[pos] - '0');
            ++exp_digits;
            ++pos;
        }
        if (exp_digits == 0) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    if (pos != body.size()) return std::nullopt;

    double value = 0.0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        value = (seen_nonzero && lead_place + exponent > 0) ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc{} || res.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace korvo
