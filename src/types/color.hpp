#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "types/length.hpp"

namespace korvo {

// Alpha 255 is opaque; "transparent" is all four zero.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

struct ColorStop {
    double offset = 0.0;
    Color color;
    friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

struct Gradient {
    // Points are percent of the box times 1000; radius a fraction of the box.
    struct Linear {
        Point start_point;
        Point end_point;
        std::vector<ColorStop> color_stops;
        friend bool operator==(const Linear&, const Linear&) = default;
    };
    struct Radial {
        Point center;
        double radius = 0.0;
        std::vector<ColorStop> color_stops;
        friend bool operator==(const Radial&, const Radial&) = default;
    };
    std::variant<Linear, Radial> value;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// "#rrggbb", "#rrggbbaa" (a pair may also be "+" and one hex digit) or one of
// the colour names, compared after Unicode lower-casing.
std::optional<Color> parse_color(std::string_view text);

// "Color(#ff0000)" or "Color(#00000000)".
std::string format_color_debug(Color c);
void append_color_debug(std::string& out, Color c);
// "ColorStop { offset: 0.0, color: Color(#ff0000) }".
void append_color_stop_debug(std::string& out, const ColorStop& s);
// "Linear { start_point: ..., end_point: ..., color_stops: [...] }" or
// "Radial { center: ..., radius: 0.5, color_stops: [...] }".
std::string format_gradient_debug(const Gradient& g);
void append_gradient_debug(std::string& out, const Gradient& g);

}  // namespace korvo
