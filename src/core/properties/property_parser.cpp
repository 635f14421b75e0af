/*
 * Turns one property value text into a PropertyValue by trying recognisers in a fixed order: exact
 * keywords, proportional column widths, label-end()/body-start() texts, percentages, unit lengths,
 * gradients, colors, integers, decimals and calc() expressions, falling back to a String. Local
 * helpers read signed integers, split comma lists, and turn linear or radial gradient texts into
 * evenly spaced color stops and start, end or center points within the box. parse_unit_value can
 * also be called on its own, with a switch for the ex unit.
 */
#include "core/properties/property_parser.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "types/color.hpp"
#include "types/expression.hpp"
#include "types/number_format.hpp"
#include "types/text.hpp"

namespace korvo {
namespace {

constexpr double kPi = 3.141592653589793;

// Optional sign, one or more ASCII digits, within the signed 32-bit range.
std::optional<std::int32_t> parse_integer(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        i = 1;
    }
    if (i == t.size()) return std::nullopt;
    // The limit is one larger after a minus sign, so "-2147483648" reads as the smallest int32
    // while "2147483648" is rejected. Checking after each digit keeps v well inside int64.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -v : v);
}

// Splits at every ",", trimming each piece; empty pieces stay.
std::vector<std::string_view> split_commas(std::string_view s) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // A text with no comma gives one piece, and "a,,b" gives "a", "", "b", so callers can always
    // read pieces[0].
    while (true) {
        std::size_t comma = s.find(',', start);
        std::size_t end = comma == std::string_view::npos ? s.size() : comma;
        pieces.push_back(trim_white_space(s.substr(start, end - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pieces;
}

// Reads every piece from `first` on as a color and spaces the stops evenly: three stops get
// offsets 0, 0.5 and 1, and a lone stop sits at 0.5. If no pieces are left, or any piece is not a
// color, it returns nothing.
std::optional<std::vector<ColorStop>> parse_stops(const std::vector<std::string_view>& pieces, std::size_t first) {
    std::vector<ColorStop> stops;
    const std::size_t n = pieces.size() - first;
    if (n == 0) return std::nullopt;
    stops.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::optional<Color> c = parse_color(pieces[first + i]);
        if (!c) return std::nullopt;
        double offset = n == 1 ? 0.5 : static_cast<double>(i) / static_cast<double>(n - 1);
        stops.push_back(ColorStop{offset, *c});
    }
    return stops;
}

// Scales a fraction of the box by 100 and then by 1000 before rounding, so 0.5 gives 50000, the
// same point the radial center uses.
Length box_coordinate(double fraction) { return round_to_millipoints(fraction * 100.0 * 1000.0); }

std::optional<Gradient> parse_gradient(std::string_view text) {
    constexpr std::string_view kLinear = "linear-gradient(";
    constexpr std::string_view kRadial = "radial-gradient(";
    std::string_view t = trim_white_space(text);
    const bool linear = t.starts_with(kLinear);
    if (!linear && !t.starts_with(kRadial)) return std::nullopt;
    // Both prefixes are 16 characters, so kLinear.size() strips either one before the text up to
    // the final ")" is split into pieces.
    if (t.size() <= kLinear.size() || !t.ends_with(')')) return std::nullopt;
    std::vector<std::string_view> pieces = split_commas(t.substr(kLinear.size(), t.size() - kLinear.size() - 1));

    if (!linear) {
        // A leading "circle" piece is skipped. The center is always the middle of the box and the
        // radius is 0.5, whatever the other pieces say.
        std::size_t first = pieces[0] == "circle" ? 1 : 0;
        auto stops = parse_stops(pieces, first);
        if (!stops) return std::nullopt;
        return Gradient{Gradient::Radial{Point{50000, 50000}, 0.5, std::move(*stops)}};
    }

    // With no "deg" or "to " head, the direction is 180 degrees and every piece is read as a stop.
    double angle = 180.0;
    std::size_t first = 0;
    std::string_view head = pieces[0];
    if (head.ends_with("deg")) {
        std::optional<double> a = parse_decimal(trim_white_space(head.substr(0, head.size() - 3)));
        if (!a) return std::nullopt;
        angle = *a;
        first = 1;
    } else if (head.starts_with("to ")) {
        std::string_view dir = trim_white_space(head.substr(3));
        if (dir == "top") angle = 0.0;
        else if (dir == "right") angle = 90.0;
        else if (dir == "bottom") angle = 180.0;
        else if (dir == "left") angle = 270.0;
        else return std::nullopt;
        first = 1;
    }
    auto stops = parse_stops(pieces, first);
    if (!stops) return std::nullopt;
    // Angles are turned so that 0 points up. For 180, r is pi/2, c is 0 and s is 1, giving a start
    // at (50000, 0) and an end at (50000, 100000), top to bottom. For 90 ("to right") the line
    // runs from (0, 50000) to (100000, 50000).
    const double r = ((angle - 90.0) * kPi) / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    Point start{box_coordinate(0.5 - 0.5 * c), box_coordinate(0.5 - 0.5 * s)};
    Point end{box_coordinate(0.5 + 0.5 * c), box_coordinate(0.5 + 0.5 * s)};
    return Gradient{Gradient::Linear{start, end, std::move(*stops)}};
}

}  // namespace

std::optional<PropertyValue> parse_unit_value(std::string_view text, bool allow_ex) {
    // The unit is always the last two characters, so "12px" splits into "12" and "px"; a shorter
    // text cannot hold both.
    if (text.size() < 2) return std::nullopt;
    std::string_view unit = text.substr(text.size() - 2);
    const std::optional<double> factor = millipoints_per_unit(unit);  // px, em and ex are handled below
    // px, em and ex get no factor here and pass by name only, and ex passes only when allow_ex is
    // set.
    if (!factor && unit != "px" && unit != "em" && !(allow_ex && unit == "ex")) return std::nullopt;
    std::optional<double> v = parse_decimal(text.substr(0, text.size() - 2));
    if (!v) return std::nullopt;
    // em yields the multiplier itself as a Percentage: "1.5em" holds 1.5.
    if (unit == "em") return PropertyValue::from_percentage(*v);
    // px and ex scale first, then convert points to millipoints.
    if (unit == "px") return PropertyValue::from_length(round_to_millipoints(*v * 0.75 * 1000.0));
    // An ex counts as 6 pt: "2ex" gives 12000 millipoints.
    if (unit == "ex") return PropertyValue::from_length(round_to_millipoints(*v * 6.0 * 1000.0));
    return PropertyValue::from_length(round_to_millipoints(*v * *factor));
}

PropertyValue parse_property_value(std::string_view text) {
    // The order of the checks decides which kind a text gets. Keywords match only exactly, and
    // each later rule sees only texts that the earlier ones turned down.
    if (text == "inherit") return PropertyValue::inherit();
    if (text == "auto") return PropertyValue::automatic();
    if (text == "none") return PropertyValue::none();

    constexpr std::string_view kColumnWidth = "proportional-column-width(";
    if (text.size() > kColumnWidth.size() && text.starts_with(kColumnWidth) && text.ends_with(')')) {
        std::string_view inner = text.substr(kColumnWidth.size(), text.size() - kColumnWidth.size() - 1);
        // When the inner text is not a decimal, the whole text goes on to the later rules.
        if (std::optional<double> n = parse_decimal(trim_white_space(inner))) return PropertyValue::from_number(*n);
    }

    if (text.starts_with("label-end()") || text.starts_with("body-start()")) {
        return PropertyValue::from_string(std::string(text));
    }

    if (text.ends_with('%')) {
        if (Result<Percentage> p = parse_percentage(text)) return PropertyValue::from_percentage(*p);
    }

    if (text.size() >= 2) {
        // Units are tried before gradients and colors, and ex is allowed here, so "2ex" becomes a
        // length.
        if (std::optional<PropertyValue> v = parse_unit_value(text, true)) return std::move(*v);
        if (text.find("gradient(") != std::string_view::npos) {
            if (std::optional<Gradient> g = parse_gradient(text)) return PropertyValue::from_gradient(std::move(*g));
        }
    }

    if (std::optional<Color> c = parse_color(text)) return PropertyValue::from_color(*c);
    // Integers come before decimals, so "12" becomes an Integer and "12.5" a Number.
    if (std::optional<std::int32_t> i = parse_integer(text)) return PropertyValue::from_integer(*i);
    if (std::optional<double> n = parse_decimal(text)) return PropertyValue::from_number(*n);

    if (text.size() >= 5 && text.starts_with("calc(")) {
        if (Result<Expression> e = parse_calc(text)) return PropertyValue::from_expression(std::move(*e));
    }

    // Anything left over, such as "bold", becomes a String holding the text exactly as written.
    return PropertyValue::from_string(std::string(text));
}

}  // namespace korvo
