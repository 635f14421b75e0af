/*
 * Turns page-drawing requests into PDF content-stream operator text, appended to a caller's
 * string: colours, line widths, dash patterns, clip and fill rectangles, borders, rounded paths,
 * text objects and image placements. Lengths arrive as integer millipoints and are printed as
 * points, either through Appender's thousandths forms or through the three number forms, which
 * strip the minus sign from any text that reads as zero. The colour component texts and the
 * dash-pattern texts are built once, into function-local static tables, on first use.
 * write_clip_rect and write_select_gstate open a graphics state with q and leave it open; the
 * caller closes it with write_restore_state.
 */
#include "render/pdf/content_ops.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "render/appender.hpp"
#include "render/pdf/syntax.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

// Control-point factor of a quarter circle drawn as one cubic Bezier curve.
constexpr double kCircleFactor = 0.552284749831;

// Drops the sign of a fixed-form text that denotes zero ("-0.000", which
// negative zero and small negative values round to).
void append_unsigned_zero_fixed(std::string& out, double v, int decimals) {
    // Remembers where the number starts, so the sign check looks only at the newly appended text
    // and not at earlier content in out.
    const std::size_t start = out.size();
    append_pdf_fixed(out, v, decimals);
    // Example: -0.0004 with three decimals prints "-0.000"; every character after the sign is 0 or
    // '.', so the sign is erased to give "0.000". "-0.010" keeps its sign because '1' is found.
    if (out.size() > start && out[start] == '-' &&
        out.find_first_not_of("0.", start + 1) == std::string::npos) {
        out.erase(start, 1);
    }
}

// The same text as append_content_fixed(millipoints_to_points(millipoints)).
void append_number(std::string& out, Length millipoints) { append_thousandths_fixed(out, millipoints); }

// "{r} {g} {b} {op}\n", each component byte / 255 with three decimals. The
// components' texts are made once; a line is put together in place.
void write_color(std::string& out, Color c, std::string_view op) {
    // Indexed by the colour byte; each entry holds exactly five characters with no terminator,
    // because every value from 0/255 to 255/255 prints as d.ddd. Example: 128 gives 0.50196,
    // printed as "0.502".
    static const std::array<std::array<char, 5>, 256> components = [] {
        std::array<std::array<char, 5>, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b) {
            std::string text;
            append_content_fixed(text, static_cast<double>(b) / 255.0);  // always five characters: "0.502"
            std::copy_n(text.data(), 5, t[b].data());
        }
        return t;
    }();
    // Three components of six characters each (five plus a space) take 18 bytes, leaving room for
    // the two-letter operator and the newline, 21 bytes in all.
    char line[24];
    char* at = line;
    for (std::uint8_t byte : {c.r, c.g, c.b}) {
        std::memcpy(at, components[byte].data(), 5);
        at[5] = ' ';
        at += 6;
    }
    std::memcpy(at, op.data(), op.size());
    at += op.size();
    *at++ = '\n';
    out.append(line, static_cast<std::size_t>(at - line));
}

void append_point(std::string& out, double x, double y) {
    append_content_fixed(out, x);
    out += ' ';
    append_content_fixed(out, y);
    out += ' ';
}

// The name text is built first so that append_pdf_name receives it as one name; prefix GS with
// index 3 gives /GS3.
void append_resource_name(std::string& out, std::string_view prefix, std::size_t index) {
    std::string name(prefix);
    append_uint(name, index);
    append_pdf_name(out, name);
}

// A side is skipped when it has no width, a None or Hidden style, or a fully transparent colour;
// the colour writers print only r, g and b, so alpha matters here only when it is zero.
bool side_drawn(Length width, BorderStyle style, Color color) {
    return width > 0 && style != BorderStyle::None && style != BorderStyle::Hidden && color.a != 0;
}

// "{x} {y} {w} {h}", three decimals each.
Appender& put_box(Appender& out, const PdfBox& box) {
    out.thousandths_fixed(box.x).put(' ').thousandths_fixed(box.y).put(' ');
    return out.thousandths_fixed(box.w).put(' ').thousandths_fixed(box.h);
}

// "[{e} {e} ...] {phase} d\n" with the numbers in the given form.
void write_dash_pattern_as(std::string& out, std::span<const double> elements, double phase,
                           void (*number)(std::string&, double)) {
    out += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out += ' ';
        number(out, elements[i]);
    }
    out += "] ";
    number(out, phase);
    out += " d\n";
}

// The dash patterns, in points: borders and leader rules use the same two.
constexpr std::array<double, 2> kDashed{6.0, 3.0};
constexpr std::array<double, 2> kDotted{1.0, 2.0};

enum class Dash : std::uint8_t { Solid, Dashed, Dotted };

// Solid yields an empty span, which prints as "[] 0.000 d" or "[] 0 d", the PDF pattern for a
// solid line.
std::span<const double> dash_elements(Dash dash) {
    switch (dash) {
        case Dash::Dashed: return kDashed;
        case Dash::Dotted: return kDotted;
        case Dash::Solid: break;
    }
    return {};
}

// The texts of the three patterns, made once: borders print their numbers
// with three decimals ("[6.000 3.000] 0.000 d"), rules in the shortest form
// ("[6 3] 0 d").
const std::string& border_dash_text(Dash dash) {
    // Indexed by the enumerator's value, which must stay within 0 to 2 to fit the three-entry
    // array.
    static const std::array<std::string, 3> texts = [] {
        std::array<std::string, 3> t;
        for (Dash d : {Dash::Solid, Dash::Dashed, Dash::Dotted})
            write_dash_pattern(t[static_cast<std::size_t>(d)], dash_elements(d), 0.0);
        return t;
    }();
    return texts[static_cast<std::size_t>(dash)];
}

const std::string& rule_dash_text(Dash dash) {
    static const std::array<std::string, 3> texts = [] {
        std::array<std::string, 3> t;
        for (Dash d : {Dash::Solid, Dash::Dashed, Dash::Dotted}) {
            write_dash_pattern_as(t[static_cast<std::size_t>(d)], dash_elements(d), 0.0, append_content_shortest);
        }
        return t;
    }();
    return texts[static_cast<std::size_t>(dash)];
}

// Written after every bordered stroke, so the next stroke on the page starts solid whatever dash
// the previous one used.
void write_solid_dash(std::string& out) { out += border_dash_text(Dash::Solid); }

}  // namespace

void append_content_fixed(std::string& out, double v) { append_unsigned_zero_fixed(out, v, 3); }

void append_content_spacing(std::string& out, double v) { append_unsigned_zero_fixed(out, v, 4); }

void append_content_shortest(std::string& out, double v) {
    // Adding +0 turns -0 into +0 and leaves every other value as it is.
    append_pdf_float(out, v + 0.0);
}

// W n makes the rectangle the clip path without painting it.
void write_clip_rect(std::string& out, const PdfBox& box) {
    Appender line(out);
    put_box(line.put("q\n"), box).put(" re W n\n");
}

void write_restore_state(std::string& out) { out += "Q\n"; }

// The opacity selected here stays in force until the caller's matching write_restore_state.
void write_select_gstate(std::string& out, std::size_t index) {
    out += "q\n";
    append_resource_name(out, "GS", index);
    out += " gs\n";
}

void write_fill_color(std::string& out, Color c) { write_color(out, c, "rg"); }

void write_stroke_color(std::string& out, Color c) { write_color(out, c, "RG"); }

// The width is in millipoints and is printed as points: 1500 becomes "1.500 w".
void write_line_width(std::string& out, Length width) {
    Appender line(out);
    line.thousandths_fixed(width).put(" w\n");
}

void write_dash_pattern(std::string& out, std::span<const double> elements, double phase) {
    write_dash_pattern_as(out, elements, phase, append_content_fixed);
}

// Every style other than Dashed and Dotted gets the empty, solid pattern.
void set_border_dash(std::string& out, BorderStyle style) {
    switch (style) {
        case BorderStyle::Dashed: out += border_dash_text(Dash::Dashed); break;
        case BorderStyle::Dotted: out += border_dash_text(Dash::Dotted); break;
        default: write_solid_dash(out); break;
    }
}

// An absent style compares unequal to both literals and so falls through to solid.
void write_rule_dash(std::string& out, const std::optional<SharedText>& rule_style) {
    if (rule_style == "dashed") {
        out += rule_dash_text(Dash::Dashed);
    } else if (rule_style == "dotted") {
        out += rule_dash_text(Dash::Dotted);
    } else {
        out += rule_dash_text(Dash::Solid);
    }
}

void write_line_segment(std::string& out, Length x1, Length y1, Length x2, Length y2) {
    Appender line(out);
    line.thousandths_fixed(x1).put(' ').thousandths_fixed(y1).put(" m ");
    line.thousandths_fixed(x2).put(' ').thousandths_fixed(y2).put(" l S\n");
}

// Converts to points once and walks counter-clockwise. It starts on the bottom edge just right of
// the bottom-left corner, then takes the bottom edge, the bottom-right arc, the right edge, the
// top-right arc, the top edge, the top-left arc, the left edge, and the bottom-left arc back to
// the start.
void write_rounded_rect_path(std::string& out, const PdfBox& box, const CornerRadii& radii, PathMode mode) {
    const double x = millipoints_to_points(box.x);
    const double y = millipoints_to_points(box.y);
    const double w = millipoints_to_points(box.w);
    const double h = millipoints_to_points(box.h);
    // Example: in a 40 x 10 pt box an 8 pt radius clamps to 5 pt, so opposite arcs meet in the
    // middle rather than overlapping.
    auto clamp = [&](Length r) { return std::min({millipoints_to_points(r), w / 2.0, h / 2.0}); };
    const double tl = clamp(radii.top_left);
    const double tr = clamp(radii.top_right);
    const double br = clamp(radii.bottom_right);
    const double bl = clamp(radii.bottom_left);
    // k times the radius places each control point along the tangent; a 10 pt radius puts them
    // 5.523 pt from the arc's ends.
    const double k = kCircleFactor;

    append_point(out, x + bl, y);
    out += "m ";
    append_point(out, x + w - br, y);
    out += "l ";
    // A zero radius skips the curve, and the two adjoining lines form a square corner.
    if (br > 0) {
        append_point(out, x + w - br + k * br, y);
        append_point(out, x + w, y + br - k * br);
        append_point(out, x + w, y + br);
        out += "c ";
    }
    append_point(out, x + w, y + h - tr);
    out += "l ";
    if (tr > 0) {
        append_point(out, x + w, y + h - tr + k * tr);
        append_point(out, x + w - tr + k * tr, y + h);
        append_point(out, x + w - tr, y + h);
        out += "c ";
    }
    append_point(out, x + tl, y + h);
    out += "l ";
    if (tl > 0) {
        append_point(out, x + tl - k * tl, y + h);
        append_point(out, x, y + h - tl + k * tl);
        append_point(out, x, y + h - tl);
        out += "c ";
    }
    append_point(out, x, y + bl);
    out += "l ";
    if (bl > 0) {
        append_point(out, x, y + bl - k * bl);
        append_point(out, x + bl - k * bl, y);
        append_point(out, x + bl, y);
        out += "c ";
    }
    // No h operator is written: a fill closes the path implicitly, and for a stroke the last curve
    // or line ends where the path began.
    out += mode == PathMode::Fill ? "f\n" : "S\n";
}

void write_fill_rect(std::string& out, const PdfBox& box, const std::optional<CornerRadii>& radii) {
    if (radii) {
        write_rounded_rect_path(out, box, *radii, PathMode::Fill);
        return;
    }
    Appender line(out);
    put_box(line, box).put(" re f\n");
}

void write_borders(std::string& out, const PdfBox& box, const Sides<Length>& widths, const Sides<Color>& colors,
                   const Sides<BorderStyle>& styles, const std::optional<CornerRadii>& radii) {
    // Uniform needs a non-zero top width and the same width, style and colour on all four sides.
    // Otherwise each side is stroked as its own straight line, even when radii are given, so the
    // corners come out square.
    const bool uniform = widths.top > 0 && widths.top == widths.right && widths.top == widths.bottom &&
                         widths.top == widths.left && styles.top == styles.right && styles.top == styles.bottom &&
                         styles.top == styles.left && colors.top == colors.right && colors.top == colors.bottom &&
                         colors.top == colors.left;
    if (radii && uniform) {
        // All four sides match, so the top side's check decides for every side.
        if (!side_drawn(widths.top, styles.top, colors.top)) return;
        write_stroke_color(out, colors.top);
        write_line_width(out, widths.top);
        set_border_dash(out, styles.top);
        write_rounded_rect_path(out, box, *radii, PathMode::Stroke);
        write_solid_dash(out);
        return;
    }

    // Lines run along the box edges, so each stroke is centred on its edge and half its width
    // falls outside the box.
    const Length left = box.x;
    const Length bottom = box.y;
    const Length right = length_add(box.x, box.w);
    const Length top = length_add(box.y, box.h);
    auto side = [&](Length width, Color color, BorderStyle style, Length x1, Length y1, Length x2, Length y2) {
        if (!side_drawn(width, style, color)) return;
        write_stroke_color(out, color);
        write_line_width(out, width);
        set_border_dash(out, style);
        write_line_segment(out, x1, y1, x2, y2);
        write_solid_dash(out);
    };
    // Each side sets its own colour, width and dash, so this order decides only which side paints
    // over another where they meet at the corners.
    side(widths.top, colors.top, styles.top, left, top, right, top);
    side(widths.right, colors.right, styles.right, right, bottom, right, top);
    side(widths.bottom, colors.bottom, styles.bottom, left, bottom, right, bottom);
    side(widths.left, colors.left, styles.left, left, bottom, left, top);
}

// The returned text is meant as the spacing argument of write_text_object, which places it between
// Tf and Td.
std::string format_text_spacing(std::optional<Length> letter_spacing, std::optional<Length> word_spacing) {
    std::string out;
    // Above 0.0001 pt in magnitude, which every non-zero millipoint count is.
    if (letter_spacing && *letter_spacing != 0) {
        append_content_spacing(out, millipoints_to_points(*letter_spacing));
        out += " Tc\n";
    }
    if (word_spacing && *word_spacing != 0) {
        append_content_spacing(out, millipoints_to_points(*word_spacing));
        out += " Tw\n";
    }
    return out;
}

// /F1 is the only font resource name this writer emits. Font size and position use the thousandths
// display form, unlike the fixed three decimals used for paths.
void write_text_object(std::string& out, std::string_view text, Length font_size, std::string_view spacing,
                       Length x, Length baseline) {
    {
        Appender head(out);
        head.put("BT\n/F1 ").thousandths_display(font_size).put(" Tf\n").put(spacing);
        head.thousandths_display(x).put(' ').thousandths_display(baseline).put(" Td\n(");
    }
    append_escaped_pdf_string(out, text);
    out += ") Tj\nET\n";
}

// The cm matrix scales the image's unit square to the box and moves it to the box's lower-left
// corner. Example: a 100 x 50 pt box at (72, 700) gives "100.000 0 0 50.000 72.000 700.000 cm".
void write_image_placement(std::string& out, const PdfBox& box, std::size_t index) {
    out += "q\n";
    append_number(out, box.w);
    out += " 0 0 ";
    append_number(out, box.h);
    out += ' ';
    append_number(out, box.x);
    out += ' ';
    append_number(out, box.y);
    out += " cm\n";
    append_resource_name(out, "Im", index);
    out += " Do\nQ\n";
}

}  // namespace korvo
