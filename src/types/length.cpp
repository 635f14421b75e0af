/*
 * Converts units into millipoints, which are integer thousandths of a point, rounds values to that
 * grid, and prints lengths, percentages and points as debug text. Each format_* returns a fresh
 * string filled by its append_* counterpart.
 */
#include "types/length.hpp"

#include "types/number_format.hpp"

namespace korvo {

std::optional<double> millipoints_per_unit(std::string_view unit) {
    // A factor is millipoints per unit: 1pt is 1000, so 10mm gives 28346.45669 before rounding to
    // 28346.
    if (unit == "pt") return 1000.0;
    if (unit == "mm") return 2834.645669;
    if (unit == "cm") return 28346.45669;
    if (unit == "in") return static_cast<double>(kInch);
    // Any other unit text, including upper-case spellings, is rejected.
    return std::nullopt;
}

Length round_to_millipoints(double x) {
    // std::round rounds halves away from zero exactly; the cast saturates.
    return saturating_cast<Length>(std::round(x));
}

void append_length(std::string& out, Length v) {
    // Divides by 1000 to turn millipoints back into points, so 12500 is printed as 12.5 followed
    // by "pt".
    append_float_display(out, static_cast<double>(v) / 1000.0);
    out += "pt";
}

std::string format_length(Length v) {
    std::string s;
    append_length(s, v);
    return s;
}

void append_length_debug(std::string& out, Length v) {
    out += "Length(";
    append_length(out, v);
    out += ")";
}

std::string format_length_debug(Length v) {
    std::string s;
    append_length_debug(s, v);
    return s;
}

void append_percentage_debug(std::string& out, Percentage p) {
    out += "Percentage(";
    // Percentages are stored as fractions, so 0.25 is printed as 25 with a "%" suffix.
    append_float_display(out, p * 100.0);
    out += "%)";
}

std::string format_percentage_debug(Percentage p) {
    std::string s;
    append_percentage_debug(s, p);
    return s;
}

void append_point(std::string& out, Point p) {
    out += "Point(";
    append_length(out, p.x);
    out += ", ";
    append_length(out, p.y);
    out += ")";
}

std::string format_point(Point p) {
    std::string s;
    append_point(s, p);
    return s;
}

}  // namespace korvo
