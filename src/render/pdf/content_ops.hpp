#pragma once
// The operator writers of page content streams. They are the only places
// where page content numbers become text, so the number forms live here.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "layout/traits/traits.hpp"
#include "types/color.hpp"
#include "types/length.hpp"

namespace korvo {

// Number forms. A value that prints as zero never carries a minus sign
// ("0.000", not "-0.000"; "0", not "-0"); other values print as the helpers
// of types/number_format.hpp print them.
void append_content_fixed(std::string& out, double v);    // three decimals
void append_content_spacing(std::string& out, double v);  // four decimals
void append_content_shortest(std::string& out, double v);  // shortest round trip

constexpr double millipoints_to_points(Length v) { return static_cast<double>(v) / 1000.0; }

// A box in PDF page coordinates (origin bottom left), millipoints; y is the
// lower edge.
struct PdfBox {
    Length x = 0;
    Length y = 0;
    Length w = 0;
    Length h = 0;
};

enum class PathMode { Fill, Stroke };

// "q\n{x} {y} {w} {h} re W n\n".
void write_clip_rect(std::string& out, const PdfBox& box);
// "Q\n".
void write_restore_state(std::string& out);
// "q\n/GS{index} gs\n".
void write_select_gstate(std::string& out, std::size_t index);
// "{r} {g} {b} rg\n" / "... RG\n", each component the byte over 255.
void write_fill_color(std::string& out, Color c);
void write_stroke_color(std::string& out, Color c);
// "{w} w\n".
void write_line_width(std::string& out, Length width);
// "[{e} {e} ...] {phase} d\n", elements and phase in points.
void write_dash_pattern(std::string& out, std::span<const double> elements, double phase);
// 6 3 for Dashed, 1 2 for Dotted, solid for every other style, in the form
// of write_dash_pattern.
void set_border_dash(std::string& out, BorderStyle style);
// The same patterns for a leader rule's style ("dashed", "dotted", anything
// else solid), numbers in the shortest form: "[6 3] 0 d\n".
void write_rule_dash(std::string& out, const std::optional<SharedText>& rule_style);
// "{x1} {y1} m {x2} {y2} l S\n".
void write_line_segment(std::string& out, Length x1, Length y1, Length x2, Length y2);
// One line of path operators around the box with the corners rounded by
// Bezier quarter circles; radii clamped to half the width and height.
void write_rounded_rect_path(std::string& out, const PdfBox& box, const CornerRadii& radii, PathMode mode);
// "{x} {y} {w} {h} re f\n", or the rounded path in fill mode when radii are given.
void write_fill_rect(std::string& out, const PdfBox& box, const std::optional<CornerRadii>& radii);
// The four borders (sides in the order top, right, bottom, left): one
// rounded outline when the radii are given and all sides agree, else one
// line per drawn side.
void write_borders(std::string& out, const PdfBox& box, const Sides<Length>& widths, const Sides<Color>& colors,
                   const Sides<BorderStyle>& styles, const std::optional<CornerRadii>& radii);
// "{letter} Tc\n" and "{word} Tw\n", each only for a present, non-zero value.
std::string format_text_spacing(std::optional<Length> letter_spacing, std::optional<Length> word_spacing);
// The standard-font text object:
// "BT\n/F1 {size} Tf\n{spacing}{x} {baseline} Td\n({text}) Tj\nET\n".
void write_text_object(std::string& out, std::string_view text, Length font_size, std::string_view spacing,
                       Length x, Length baseline);
// "q\n{w} 0 0 {h} {x} {y} cm\n/Im{index} Do\nQ\n".
void write_image_placement(std::string& out, const PdfBox& box, std::size_t index);

}  // namespace korvo
