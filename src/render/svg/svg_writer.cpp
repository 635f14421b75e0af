/*
 * Renders an area tree as SVG text. render_svg first builds a base64 data URI for each image area,
 * then counts page areas. A single page gets one bare svg root sized to that page; several pages
 * go under an outer svg, one "page-N" group each. For each page, write_svg_children hands an
 * SvgPainter to walk_area_descendants. The painter opens a clip group in draw and closes it in
 * end_clip. Every element goes through SvgPageWriter's begin, put_escaped and end, which
 * re-indents grouped elements whose escaped text spans several lines.
 */
#include "render/svg/svg_writer.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/memory/bulk_memory.hpp"
#include "image/image_info.hpp"
#include "render/area_walk.hpp"
#include "render/svg/base64.hpp"
#include "types/number_format.hpp"
#include "types/text.hpp"

namespace korvo {

namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Colour for text and rules whose traits give no color.
constexpr Color kBlack{0, 0, 0, 255};

// ` name="value"` with the value already in its final form.
void attr(Appender& out, std::string_view name, std::string_view value) {
    // The value is written exactly as given, with no escaping.
    out.put(' ').put(name).put("=\"").put(value).put('"');
}

// ` name="` followed by the shortest form of v / 1000, straight from the
// whole millipoints, and `"`. The attribute's start comes whole.
template <std::size_t N>
void attr_length(Appender& out, const char (&start)[N], Length v) {
    // v is in millipoints, so 12500 is written as 12.5.
    out.put(start).thousandths_display(v).put('"');
}

// x, y, width and height.
void attr_box(Appender& out, Length x, Length y, Length width, Length height) {
    // The four attributes in this fixed order, shared by rect and image elements.
    attr_length(out, " x=\"", x);
    attr_length(out, " y=\"", y);
    attr_length(out, " width=\"", width);
    attr_length(out, " height=\"", height);
}

// ` name="#rrggbb"` from the attribute's start ` name="`.
template <std::size_t N>
void attr_color(Appender& out, const char (&start)[N], Color c) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Each channel's two digits come from its high and low four bits, e.g. r 200 (0xC8) gives
    // "c8". Alpha is dropped, and the closing quote is the eighth character.
    const char hex[8] = {'#', kHex[c.r >> 4], kHex[c.r & 15], kHex[c.g >> 4], kHex[c.g & 15], kHex[c.b >> 4],
                         kHex[c.b & 15], '"'};
    out.put(start).put(std::string_view(hex, 8));
}

void attr_opacity(Appender& out, std::optional<double> opacity) {
    // Nothing is written when opacity is absent, NaN or within one epsilon of 1, since full
    // opacity is SVG's default.
    if (!opacity || !(std::fabs(*opacity - 1.0) > std::numeric_limits<double>::epsilon())) return;
    std::string number;
    append_float_display(number, *opacity);
    attr(out, "opacity", number);
}

// Opens a group clipped to the area's rectangle, with an id built from the absolute position: ax
// 10000 and ay 20000 give "clip-10-20". The group stays open until SvgPainter::end_clip writes
// "</g>".
void add_clip(SvgPageWriter& page, Length ax, Length ay, const Area& c) {
    Appender& e = page.begin();
    e.put("<g clip-path=\"url(#clip-").thousandths_display(ax).put('-').thousandths_display(ay);
    e.put(")\"><defs><clipPath id=\"clip-").thousandths_display(ax).put('-').thousandths_display(ay);
    e.put("\"><rect");
    attr_box(e, ax, ay, c.width, c.height);
    e.put("/></clipPath></defs>");
    page.end();
}

void add_background(SvgPageWriter& page, Length ax, Length ay, const Area& c, const Traits& t) {
    Appender& e = page.begin();
    e.put("<rect");
    attr_box(e, ax, ay, c.width, c.height);
    attr_color(e, " fill=\"", *t.background_color);
    attr_opacity(e, t.opacity);
    // Only the top-left radius is read, and it is written as rx.
    if (t.border_radii && t.border_radii->top_left > 0) attr_length(e, " rx=\"", t.border_radii->top_left);
    e.put(" />");
    page.end();
}

// Leader areas, and text areas that carry a leader pattern.
void add_rule(SvgPageWriter& page, Length ax, Length ay, const Area& c, const Traits& t) {
    // An absent pattern or any pattern other than "rule" draws nothing.
    if (t.leader_pattern != "rule") return;
    // With no rule thickness the line is 500 millipoints thick.
    const Length thickness = t.rule_thickness.value_or(500);
    const Color color = t.color.value_or(kBlack);
    if (color.a == 0) return;
    // Centres the stroke vertically with integer halves: ay 0, height 12000 and thickness 500 give
    // 250 + 5750 = 6000.
    const Length y = length_add(length_add(ay, thickness / 2), length_sub(c.height, thickness) / 2);
    Appender& e = page.begin();
    e.put("<line");
    attr_length(e, " x1=\"", ax);
    attr_length(e, " y1=\"", y);
    attr_length(e, " x2=\"", length_add(ax, c.width));
    attr_length(e, " y2=\"", y);
    attr_color(e, " stroke=\"", color);
    attr_length(e, " stroke-width=\"", thickness);
    // Any other rule style is drawn as a solid line.
    if (t.rule_style == "dashed") {
        attr(e, "stroke-dasharray", "5,5");
    } else if (t.rule_style == "dotted") {
        attr(e, "stroke-dasharray", "2,2");
    }
    e.put(" />");
    page.end();
}

// Text with a fully transparent colour writes no element at all. Oblique is written as italic.
void add_text(SvgPageWriter& page, Length ax, Length ay, const Area& c, const Traits& t) {
    const auto text = c.content.as_text();
    if (!text) return;
    const Length size = t.font_size.value_or(kDefaultFontSize);
    const Color color = t.color.value_or(kBlack);
    if (color.a == 0) return;
    Appender& e = page.begin();
    e.put("<text");
    attr_length(e, " x=\"", ax);
    // The y attribute is the baseline, placed one font size below the area's top: ay 10000 and
    // size 12000 give "22".
    attr_length(e, " y=\"", length_add(ay, size));
    attr_length(e, " font-size=\"", size);
    attr_color(e, " fill=\"", color);
    // The family goes through put_escaped rather than attr so that it is XML-escaped and any line
    // break in it is noticed.
    if (t.font_family && !t.font_family->empty()) {
        e.put(" font-family=\"");
        page.put_escaped(*t.font_family);
        e.put('"');
    }
    // 400 is the normal weight and is left out.
    if (t.font_weight && *t.font_weight != 400) e.put(" font-weight=\"").uint(*t.font_weight).put('"');
    if (t.font_style == FontStyle::Italic || t.font_style == FontStyle::Oblique) attr(e, "font-style", "italic");
    if (t.text_decoration) {
        std::string names;
        const TextDecoration& d = *t.text_decoration;
        // Names are joined by single spaces in the order underline, overline, line-through, e.g.
        // "underline line-through". No attribute is written when none is set.
        for (auto [set, name] : {std::pair{d.underline, "underline"}, std::pair{d.overline, "overline"},
                                 std::pair{d.line_through, "line-through"}}) {
            if (!set) continue;
            if (!names.empty()) names += ' ';
            names += name;
        }
        if (!names.empty()) attr(e, "text-decoration", names);
    }
    e.put('>');
    // A line feed in the text makes end() re-indent the element in a grouped document.
    page.put_escaped(*text);
    e.put("</text>");
    page.end();
}

// href is the data URI from collect_image_hrefs.
void add_image(SvgPageWriter& page, Length ax, Length ay, const Area& c, const std::string& href) {
    Appender& e = page.begin();
    e.put("<image");
    attr_box(e, ax, ay, c.width, c.height);
    attr(e, "href", href);
    e.put(" />");
    page.end();
}

// Draws areas as SVG elements for walk_area_descendants.
class SvgPainter {
public:
    // Carries no state: a clip is undone only by closing its group in end_clip.
    struct Saved {};

    SvgPainter(const AreaTree& tree, SvgPageWriter& page, const ImageHrefs& image_hrefs)
        : tree_(tree), page_(page), image_hrefs_(image_hrefs) {}

    Saved save() const { return {}; }
    void end_clip(const Saved&) {
        page_.begin().put("</g>");
        page_.end();
    }

    // Output order is clip group, background, borders, then the kind's own content. Text areas and
    // leaders with a pattern stop the walk into their children.
    AreaDrawn draw(AreaId id, const Area& c, Length ax, Length ay) {
        const Traits& t = tree_.style(c.style);
        AreaDrawn drawn;
        // Only Hidden and Scroll clip.
        drawn.clipped = t.overflow == Overflow::Hidden || t.overflow == Overflow::Scroll;
        if (drawn.clipped) add_clip(page_, ax, ay, c);
        if (t.background_color && t.background_color->a != 0) add_background(page_, ax, ay, c, t);
        // Borders are drawn only when colours, widths and styles are all present.
        if (t.border_colors && t.border_widths && t.border_styles) {
            write_svg_borders(page_, ax, ay, c.width, c.height, *t.border_widths, *t.border_colors, *t.border_styles,
                              t.opacity);
        }

        drawn.visit_children = true;
        switch (c.kind) {
            case AreaType::Leader:
                // A leader without a pattern draws nothing of its own, and its children are
                // visited.
                if (t.leader_pattern) {
                    add_rule(page_, ax, ay, c, t);
                    drawn.visit_children = false;
                }
                break;
            case AreaType::Text:
                // A text area with a leader pattern draws only the rule, never its text.
                if (t.leader_pattern) {
                    add_rule(page_, ax, ay, c, t);
                } else {
                    add_text(page_, ax, ay, c, t);
                }
                drawn.visit_children = false;
                break;
            case AreaType::Image:
                // An image area without a collected URI, that is one without bytes, draws nothing
                // of its own.
                if (auto it = image_hrefs_.find(id); it != image_hrefs_.end()) add_image(page_, ax, ay, c, it->second);
                break;
            default:
                break;
        }
        return drawn;
    }

private:
    const AreaTree& tree_;
    SvgPageWriter& page_;
    const ImageHrefs& image_hrefs_;
};

}  // namespace

Appender& SvgPageWriter::begin() {
    // Six spaces inside the outer svg and a page group, two in a one-page document.
    out_.put(grouped_ ? "      " : "  ");
    // Where the element starts, should it need its lines indented.
    start_ = out_.size();
    return out_;
}

void SvgPageWriter::put_escaped(std::string_view text) {
    // Only grouped documents look for line feeds, so one-page elements are never re-indented. Once
    // set, the flag stays set until end().
    if (grouped_ && !multi_line_ && std::memchr(text.data(), '\n', text.size()) != nullptr) multi_line_ = true;
    append_escaped_xml(out_, text);
}

// Closes the element with a line feed, or rewrites its lines when its text spanned several.
void SvgPageWriter::end() {
    if (!multi_line_) {
        out_.put('\n');
        return;
    }
    // In the group of a page of the multi-page frame, each further line of
    // the element is indented by four spaces, without a carriage return
    // before its line feed.
    std::string& out = out_.flushed();
    // The element is copied out because out is truncated at start_ and then refilled from the
    // copy.
    const std::string element = out.substr(start_);
    out.resize(start_);
    std::string_view rest = element;
    // E.g. "<text>a\r\nb</text>" becomes "<text>a\n    b</text>\n": the carriage return is dropped
    // and the second line gets four spaces.
    while (true) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += line;
        out += '\n';
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
        out += "    ";
    }
    multi_line_ = false;
}

// Each side is drawn as a filled rectangle inside the box. The top and bottom span the full width
// and the left and right the full height, so corners are painted twice. Any visible style is drawn
// as a solid fill.
void write_svg_borders(SvgPageWriter& page, Length x, Length y, Length width, Length height,
                       const Sides<Length>& widths, const Sides<Color>& colors, const Sides<BorderStyle>& styles,
                       std::optional<double> opacity) {
    struct Side {
        Length w;
        Color color;
        BorderStyle style;
        Length rx, ry, rw, rh;
    };
    // The right and bottom sides start one width in from the far edge: x 0, width 100000 and a
    // right width of 2000 give rx 98000.
    const Side sides[] = {
        {widths.top, colors.top, styles.top, x, y, width, widths.top},
        {widths.right, colors.right, styles.right, length_sub(length_add(x, width), widths.right), y, widths.right,
         height},
        {widths.bottom, colors.bottom, styles.bottom, x, length_sub(length_add(y, height), widths.bottom), width,
         widths.bottom},
        {widths.left, colors.left, styles.left, x, y, widths.left, height},
    };
    for (const Side& s : sides) {
        // Zero or negative widths, None and Hidden styles, and fully transparent colours draw
        // nothing.
        if (s.w <= 0 || s.style == BorderStyle::None || s.style == BorderStyle::Hidden || s.color.a == 0) continue;
        Appender& e = page.begin();
        e.put("<rect");
        attr_box(e, s.rx, s.ry, s.rw, s.rh);
        attr_color(e, " fill=\"", s.color);
        attr(e, "stroke", "none");
        attr_opacity(e, opacity);
        e.put(" />");
        page.end();
    }
}

Result<void> write_svg_children(const AreaTree& tree, AreaId parent, SvgPageWriter& page, Length px, Length py,
                                const ImageHrefs& image_hrefs) {
    SvgPainter painter(tree, page, image_hrefs);
    return walk_area_descendants(tree, parent, px, py, painter);
}

// Scans every area in id order. The first image the probe refuses returns its error, and no URIs
// are returned.
Result<ImageHrefs> collect_image_hrefs(const AreaTree& tree) {
    ImageHrefs hrefs;
    for (AreaId id = 0; id < tree.size(); ++id) {
        const Area& a = tree[id];
        if (a.kind != AreaType::Image) continue;
        const auto bytes = a.content.as_image();
        if (!bytes) continue;
        Result<ImageInfo> info = read_image_info(*bytes);
        if (!info) return fail(std::move(info.error()));
        // Any format other than PNG gets the JPEG media type.
        std::string uri = info->format == ImageFormat::Png ? "data:image/png;base64," : "data:image/jpeg;base64,";
        append_base64(uri, *bytes);
        hrefs.emplace(id, std::move(uri));
    }
    return hrefs;
}

Result<std::string> render_svg(const AreaTree& tree) {
    Result<ImageHrefs> hrefs = collect_image_hrefs(tree);
    if (!hrefs) return fail(std::move(hrefs.error()));

    std::size_t page_count = 0;
    // The page count decides the frame: none, one bare page, or grouped pages.
    for (AreaId id = 0; id < tree.size(); ++id) page_count += tree[id].kind == AreaType::Page ? 1 : 0;

    std::string out(kXmlDeclaration);
    // Without pages the result is the declaration and an empty svg root.
    if (page_count == 0) {
        Appender(out).put("<svg").put(" xmlns=\"").put(kSvgNamespace).put("\"/>");
        return out;
    }
    // Elements go straight into the document, page after page. It takes the
    // texts and an element or two per area: room for that from the start
    // spares the document its growth; room not used costs address space.
    reserve_output(out, tree.text_bytes() + 160 * tree.size());
    // Grouping, and with it re-indenting, is on only for several pages.
    SvgPageWriter writer(out, page_count > 1);
    Appender& head = writer.appender();
    head.put('\n');
    if (page_count > 1) {
        head.put("<svg");
        attr(head, "xmlns", kSvgNamespace);
        attr(head, "xmlns:xlink", kXlinkNamespace);
        head.put(">\n");
    }
    std::size_t k = 0;
    for (AreaId id = 0; id < tree.size(); ++id) {
        const Area& page = tree[id];
        if (page.kind != AreaType::Page) continue;
        // A single page returns from inside the loop, and its closing tag has no trailing line
        // feed.
        if (page_count == 1) {
            // The page's own document.
            head.put("<svg");
            attr(head, "xmlns", kSvgNamespace);
            attr(head, "xmlns:xlink", kXlinkNamespace);
            attr_length(head, " width=\"", page.width);
            attr_length(head, " height=\"", page.height);
            head.put(" viewBox=\"0 0 ").thousandths_display(page.width).put(' ').thousandths_display(page.height);
            head.put("\">\n");
            if (Result<void> r = write_svg_children(tree, id, writer, 0, 0, *hrefs); !r) {
                return fail(std::move(r.error()));
            }
            head.put("</svg>");
            head.flush();
            return out;
        }
        // Groups are numbered from 1 in page order, e.g. "page-1".
        head.put("  <g id=\"page-").uint(++k).put("\">\n");
        if (Result<void> r = write_svg_children(tree, id, writer, 0, 0, *hrefs); !r) return fail(std::move(r.error()));
        head.put("  </g>\n");
    }
    head.put("</svg>\n");
    head.flush();
    return out;
}

}  // namespace korvo
