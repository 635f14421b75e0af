/*
 * Writes the PDF objects for one gradient: a colour function that maps a position from 0 to 1 onto
 * RGB, and a shading dictionary that places the gradient on the page and refers to that function
 * by object number. is_shading_written decides which gradients get objects at all. Callers then
 * write the function and the dictionary, each under a number they planned. Colours and coordinates
 * are printed with three decimals through PdfOutput.
 */
#include "render/pdf/shading.hpp"

#include <variant>

#include "render/pdf/output.hpp"

namespace korvo {
namespace {

// Both gradient kinds hold a color_stops list, so the visitor hands back a reference to whichever
// alternative is active.
const std::vector<ColorStop>& stops_of(const Gradient& g) {
    return std::visit([](const auto& v) -> const std::vector<ColorStop>& { return v.color_stops; },
                      g.value);
}

// Components are byte / 255 in single precision, as the colour model keeps them.
void put_color(PdfOutput& out, Color c) {
    out.put("[");
    // Example: a byte of 128 gives 128 / 255 = 0.50196, printed as 0.502; 255 prints as 1.000.
    out.put_fixed(static_cast<float>(c.r) / 255.0f, 3).put(" ");
    out.put_fixed(static_cast<float>(c.g) / 255.0f, 3).put(" ");
    out.put_fixed(static_cast<float>(c.b) / 255.0f, 3).put("]");
}

// Millipoints to points: 12500 prints as 12.500.
void put_coordinate(PdfOutput& out, Length v) { out.put_fixed(static_cast<double>(v) / 1000.0, 3); }

}  // namespace

bool is_shading_written(const PdfShading& shading) { return stops_of(shading.gradient).size() >= 2; }

void write_shading_function(PdfOutput& out, std::span<const ColorStop> stops, std::uint64_t number) {
    out.begin_object(number);
    // Two stops need no stitching: type 2 with N 1 blends linearly from C0 to C1 across the whole
    // domain.
    if (stops.size() <= 2) {
        out.put("<<\n/FunctionType 2\n/Domain [0 1]\n/N 1\n");
        // Fewer than two stops never reach here; keep the object valid anyway.
        const Color c0 = stops.empty() ? Color{} : stops.front().color;
        const Color c1 = stops.size() < 2 ? c0 : stops[1].color;
        out.put("/C0 ");
        put_color(out, c0);
        out.put("\n/C1 ");
        put_color(out, c1);
        out.put("\n>>\n");
        out.end_object();
        return;
    }
    // With n stops, each of the n - 1 adjacent pairs gets a linear sub-function. Bounds holds only
    // the inner offsets, and Encode maps every piece onto 0 to 1. For example, offsets 0, 0.4 and
    // 1 give Bounds [0.400 ], Encode [0 1 0 1 ] and two sub-functions.
    out.put("<<\n/FunctionType 3\n/Domain [0 1]\n/Bounds [");
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) out.put_fixed(stops[i].offset, 3).put(" ");
    out.put("]\n/Encode [");
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) out.put("0 1 ");
    out.put("]\n/Functions [\n");
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        out.put("  <<\n    /FunctionType 2\n    /Domain [0 1]\n    /N 1\n    /C0 ");
        put_color(out, stops[k].color);
        out.put("\n    /C1 ");
        put_color(out, stops[k + 1].color);
        out.put("\n  >>\n");
    }
    out.put("]\n>>\n");
    out.end_object();
}

void write_shading_dictionary(PdfOutput& out, const Gradient& gradient, std::uint64_t number,
                              std::uint64_t function) {
    out.begin_object(number);
    if (const auto* linear = std::get_if<Gradient::Linear>(&gradient.value)) {
        out.put("<<\n/ShadingType 2\n/ColorSpace /DeviceRGB\n/Coords [");
        put_coordinate(out, linear->start_point.x);
        out.put(" ");
        put_coordinate(out, linear->start_point.y);
        out.put(" ");
        put_coordinate(out, linear->end_point.x);
        out.put(" ");
        put_coordinate(out, linear->end_point.y);
    } else {
        const auto& radial = std::get<Gradient::Radial>(gradient.value);
        // Type 3 blends between two circles about the same centre: the first has radius 0, the
        // second takes the gradient's radius.
        out.put("<<\n/ShadingType 3\n/ColorSpace /DeviceRGB\n/Coords [");
        put_coordinate(out, radial.center.x);
        out.put(" ");
        put_coordinate(out, radial.center.y);
        out.put(" 0 ");
        put_coordinate(out, radial.center.x);
        out.put(" ");
        put_coordinate(out, radial.center.y);
        out.put(" ");
        out.put_fixed(radial.radius * 100.0, 3);
    }
    // Extend carries the end colours on beyond both ends of the axis or the outer circle.
    out.put("]\n/Function ").put_ref(function).put("\n/Extend [true true]\n>>\n");
    out.end_object();
}

}  // namespace korvo
