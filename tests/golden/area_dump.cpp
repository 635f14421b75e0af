/*
 * Turns an area tree into a line-oriented text so that every field of every area can be compared
 * by digest. dump_area_tree writes a count, then calls dump_area for each id in order, then writes
 * the footnote map sorted by page. Each area takes three lines: position and links, then content
 * and block facts, then traits. Every field is written through Line, which appends to a string the
 * caller owns: field writes the name, and exactly one value writer follows it. Enumerations are
 * written by name from a table when their value falls inside it and as a number otherwise. Images
 * are written as a byte count and a sha256, never as raw bytes.
 */
#include "golden/area_dump.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "render/pdf/crypto.hpp"
#include "support/area_type_name.hpp"
#include "types/number_format.hpp"

namespace korvo::golden {
namespace {

// Indexed by the enum's numeric value, so a name's position is the value it stands for; a value
// past the end is written as "style" plus its number.
constexpr std::string_view kBorderStyleNames[] = {
    "none", "solid", "dashed", "dotted", "double", "groove", "ridge", "inset", "outset", "hidden",
};

// Indexed the same way by BreakValue; values beyond these six print as "break" plus the number.
constexpr std::string_view kBreakNames[] = {"auto", "always", "page", "column", "even-page", "odd-page"};

// Writes " name=" and then the value; one writer per value type, so that a
// field of the record is named exactly once.
class Line {
public:
    // Holds only a reference, so the string must outlive the Line, and every write lands directly
    // in it.
    explicit Line(std::string& out) : out_(out) {}

    // Returns *this so that one value writer can be chained, as in field("x").integer(a.x).
    Line& field(std::string_view name) {
        out_ += ' ';
        out_ += name;
        out_ += '=';
        return *this;
    }

    // Marks an empty optional; a "-" can't be mistaken for a text value, because text values are
    // always quoted.
    void absent() { out_ += '-'; }

    void integer(std::int64_t v) { append_int(out_, v); }
    void unsigned_integer(std::uint64_t v) { append_uint(out_, v); }
    void boolean(bool v) { out_ += v ? "true" : "false"; }
    void number(double v) { append_float_debug(out_, v); }

    // Every byte outside printable ASCII, the quote and the backslash as \xNN.
    void text(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '"';
        for (unsigned char c : s) {
            // For example, a quote becomes \x22 and the byte 0xe9 becomes \xe9, so the only raw
            // quotes in a line are the ones around each text value.
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
                out_ += static_cast<char>(c);
            } else {
                out_ += "\\x";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 15];
            }
        }
        out_ += '"';
    }

    // Writes eight hex digits in r, g, b, a order, so r=255 g=128 b=0 a=255 becomes #ff8000ff.
    void color(const Color& c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '#';
        for (std::uint8_t b : {c.r, c.g, c.b, c.a}) {
            out_ += kHex[b >> 4];
            out_ += kHex[b & 15];
        }
    }

    // For example, a value of 12 is past the ten names and is written as "style12".
    void border_style(BorderStyle s) {
        const auto i = static_cast<std::size_t>(s);
        if (i < std::size(kBorderStyleNames)) {
            out_ += kBorderStyleNames[i];
        } else {
            out_ += "style";
            integer(static_cast<std::int64_t>(i));
        }
    }

    void break_value(BreakValue b) {
        const auto i = static_cast<std::size_t>(b);
        if (i < std::size(kBreakNames)) {
            out_ += kBreakNames[i];
        } else {
            out_ += "break";
            integer(static_cast<std::int64_t>(i));
        }
    }

    // Integer and any kind not listed in the switch fall through to the "integer(N)" form below.
    void keep(const Keep& k) {
        switch (k.kind) {
            case Keep::Kind::Auto: out_ += "auto"; return;
            case Keep::Kind::Always: out_ += "always"; return;
            case Keep::Kind::Integer: break;
        }
        out_ += "integer(";
        integer(k.strength);
        out_ += ')';
    }

    // Always top, right, bottom, left with single spaces, for example [1 2 3 4]; write formats
    // each side.
    template <class T, class Write>
    void sides(const Sides<T>& s, Write write) {
        out_ += '[';
        write(s.top);
        out_ += ' ';
        write(s.right);
        out_ += ' ';
        write(s.bottom);
        out_ += ' ';
        write(s.left);
        out_ += ']';
    }

    // Either writes the held value or the "-" marker.
    template <class T, class Write>
    void optional(const std::optional<T>& v, Write write) {
        if (v) {
            write(*v);
        } else {
            absent();
        }
    }

    void end() { out_ += '\n'; }

private:
    std::string& out_;
};

// The field order here fixes the text, and so the golden digests; adding or reordering a trait
// changes every areas digest. The lambdas adapt Line's writers to the callbacks that optional and
// sides take, and lengths are written as integers.
void dump_traits(Line& line, const Traits& t) {
    auto length = [&](Length v) { line.integer(v); };
    auto color = [&](const Color& c) { line.color(c); };
    auto text = [&](const std::string& s) { line.text(s); };
    auto number = [&](double v) { line.number(v); };
    auto integer = [&](std::int64_t v) { line.integer(v); };

    line.field("color").optional(t.color, color);
    line.field("background_color").optional(t.background_color, color);
    line.field("font_family").optional(t.font_family, text);
    line.field("font_size").optional(t.font_size, length);
    line.field("font_weight").optional(t.font_weight, integer);
    // Enumerations without a name table are written as their code_of number.
    line.field("font_style").integer(code_of(t.font_style));
    line.field("padding").optional(t.padding, [&](const Sides<Length>& s) { line.sides(s, length); });
    line.field("border_widths").optional(t.border_widths, [&](const Sides<Length>& s) { line.sides(s, length); });
    line.field("border_colors").optional(t.border_colors, [&](const Sides<Color>& s) { line.sides(s, color); });
    line.field("border_styles").optional(t.border_styles, [&](const Sides<BorderStyle>& s) {
        line.sides(s, [&](BorderStyle b) { line.border_style(b); });
    });
    line.field("text_align").integer(code_of(t.text_align));
    line.field("line_height").optional(t.line_height, length);
    line.field("letter_spacing").optional(t.letter_spacing, length);
    line.field("word_spacing").optional(t.word_spacing, length);
    // The corners go into Sides order as top-left, top-right, bottom-right, bottom-left.
    line.field("border_radii").optional(t.border_radii, [&](const CornerRadii& r) {
        line.sides(Sides<Length>{r.top_left, r.top_right, r.bottom_right, r.bottom_left}, length);
    });
    line.field("overflow").integer(code_of(t.overflow));
    line.field("opacity").optional(t.opacity, number);
    line.field("text_transform").integer(code_of(t.text_transform));
    line.field("font_variant").integer(code_of(t.font_variant));
    line.field("display_align").integer(code_of(t.display_align));
    line.field("baseline_shift").optional(t.baseline_shift, number);
    line.field("hyphenate").integer(code_of(t.hyphenate));
    line.field("hyphenation_push_character_count").optional(t.hyphenation_push_character_count, integer);
    line.field("hyphenation_remain_character_count").optional(t.hyphenation_remain_character_count, integer);
    line.field("font_stretch").integer(code_of(t.font_stretch));
    line.field("text_align_last").integer(code_of(t.text_align_last));
    line.field("change_bar_color").optional(t.change_bar_color, color);
    line.field("span_all").boolean(t.span_all);
    line.field("role").optional(t.role, text);
    line.field("xml_lang").optional(t.xml_lang, text);
    line.field("writing_mode").integer(code_of(t.writing_mode));
    line.field("direction_rtl").boolean(t.direction_rtl);
    line.field("link_destination").optional(t.link_destination, text);
    line.field("leader_pattern").optional(t.leader_pattern, text);
    line.field("rule_style").optional(t.rule_style, text);
    line.field("rule_thickness").optional(t.rule_thickness, length);
    // One letter per set flag, always in u, o, l order; underline with line-through gives "ul",
    // and no flag gives "".
    line.field("text_decoration").optional(t.text_decoration, [&](const TextDecoration& d) {
        line.text(std::string(d.underline ? "u" : "") + (d.overline ? "o" : "") + (d.line_through ? "l" : ""));
    });
}

// Each of the three lines is started by a prefix written straight to out, and each field then adds
// its own leading space.
void dump_area(std::string& out, const AreaTree& tree, AreaId id) {
    const Area& a = tree[id];
    const BlockFacts& facts = tree.facts(id);
    auto link = [&](AreaId v) { append_uint(out, v); };
    Line line(out);
    out += "area ";
    append_uint(out, id);
    out += ' ';
    // A kind with no name is written as "kind" plus its number, so an unnamed kind still gets a
    // stable label.
    if (const std::string_view kind = test::area_type_name(a.kind); !kind.empty()) {
        out += kind;
    } else {
        out += "kind";
        append_uint(out, static_cast<std::uint64_t>(a.kind));
    }
    line.field("x").integer(a.x);
    line.field("y").integer(a.y);
    line.field("width").integer(a.width);
    line.field("height").integer(a.height);
    // Missing links print as "-" through optional().
    line.field("parent").optional(a.parent.optional(), link);
    line.field("first_child").optional(a.first_child.optional(), link);
    line.field("next_sibling").optional(a.next_sibling.optional(), link);
    line.end();

    out += "  content";
    if (const auto text = a.content.as_text()) {
        line.field("text").text(*text);
    } else if (const auto bytes = a.content.as_image()) {
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        line.field("image_bytes").unsigned_integer(bytes->size());
        line.field("image_sha256");
        out += sha256_hex(view);
    } else {
        // Neither text nor image; this is written without a field name.
        out += " none";
    }
    // Order inside the brackets: keep_together, keep_with_next, keep_with_previous.
    line.field("keeps").optional(facts.keeps, [&](const Keeps& k) {
        out += '[';
        line.keep(k.keep_together);
        out += ' ';
        line.keep(k.keep_with_next);
        out += ' ';
        line.keep(k.keep_with_previous);
        out += ']';
    });
    line.field("widows").integer(facts.widows);
    line.field("orphans").integer(facts.orphans);
    line.field("break_before").optional(facts.break_before, [&](BreakValue b) { line.break_value(b); });
    line.field("break_after").optional(facts.break_after, [&](BreakValue b) { line.break_value(b); });
    line.end();

    out += "  traits";
    dump_traits(line, tree.traits(id));
    line.end();
}

}  // namespace

// Two lower-case hex digits per digest byte, so 32 bytes give 64 characters. If the digest fails,
// the fixed text "sha256-failed" is returned in place of the hash.
std::string sha256_hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto digest = crypto::digest(crypto::Digest::Sha256, bytes);
    if (!digest) return "sha256-failed";
    std::string hex;
    for (unsigned char c : *digest) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}

// The first line is "areas N". Then every id from 0 to N-1 follows, whether a page holds it or
// not.
std::string dump_area_tree(const AreaTree& tree) {
    std::string out;
    out += "areas ";
    append_uint(out, tree.size());
    out += '\n';
    for (AreaId id = 0; id < tree.size(); ++id) dump_area(out, tree, id);

    // The map has no order of its own: pages ascending.
    std::vector<std::pair<AreaId, const std::vector<AreaId>*>> pages;
    for (const auto& [page, bodies] : tree.footnotes) pages.emplace_back(page, &bodies);
    // Sorting the pairs orders the pages by id, so the same tree always gives the same footnote
    // lines.
    std::sort(pages.begin(), pages.end());
    // Each line reads "footnotes <page>: <body> <body> ...", with the bodies in the order the map
    // stores them.
    for (const auto& [page, bodies] : pages) {
        out += "footnotes ";
        append_uint(out, page);
        out += ':';
        for (AreaId body : *bodies) {
            out += ' ';
            append_uint(out, body);
        }
        out += '\n';
    }
    return out;
}

}  // namespace korvo::golden
