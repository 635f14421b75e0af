#pragma once
// No conversion makes shadings (the builder never does): write_pdf writes a document's `shadings`, set by tests.
// Axial and radial shadings: a colour function and a shading dictionary per
// gradient with at least two colour stops.
#include <cstdint>
#include <span>

#include "render/pdf/model.hpp"

namespace korvo {

class PdfOutput;

// Whether the shading is written at all (two or more colour stops).
bool is_shading_written(const PdfShading& shading);

// The colour function as object `number`: one exponential function for two
// stops, a stitching function of linear segments for more. Alpha and the
// offsets of the first and last stop are not used. Needs two or more stops.
void write_shading_function(PdfOutput& out, std::span<const ColorStop> stops,
                            std::uint64_t number);

// The shading dictionary as object `number`, using the function `function`.
// Coordinates are percentages of the box, as the gradient holds them.
void write_shading_dictionary(PdfOutput& out, const Gradient& gradient, std::uint64_t number,
                              std::uint64_t function);

}  // namespace korvo
