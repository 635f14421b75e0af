#include "golden/image_trees.hpp"

#include <cstdio>
#include <optional>
#include <string_view>

#include "core/tree/reader.hpp"
#include "layout/graphic/external_graphic.hpp"
#include "render/pdf/image_fixture.hpp"
#include "support/hand_built_areas.hpp"
#include "support/png_fixture.hpp"
#include "types/error.hpp"

namespace korvo::golden {
namespace {

using test::Bytes;
using test::make_png;

// One external-graphic: its file (absent: never written, so unreadable) and
// the attributes after src.
struct Graphic {
    std::string_view file;
    std::optional<Bytes> bytes;
    std::string_view attributes;
};

constexpr Length kPageWidth = 595276;
constexpr Length kPageHeight = 841890;

bool write_file(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool whole = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && whole;
}

Area area(AreaType kind, Length x, Length y, Length width, Length height) {
    Area a(kind);
    a.x = x;
    a.y = y;
    a.width = width;
    a.height = height;
    return a;
}

// A page with a body region, and under the body one holder block per
// graphic, stacked, each holding what the external-graphic builder made of
// the graphic. With `unplaced`, one more holder without a parent carries
// the last graphic: an image that no page shows.
std::expected<AreaTree, std::string> graphics_tree(const std::string& dir, const std::vector<Graphic>& graphics,
                                                   bool unplaced) {
    std::string doc = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">";
    for (const Graphic& g : graphics) {
        const std::string path = dir + "/" + std::string(g.file);
        if (g.bytes && !write_file(path, *g.bytes)) return std::unexpected("cannot write " + path);
        doc += "<fo:external-graphic src=\"" + path + "\" " + std::string(g.attributes) + "/>";
    }
    doc += "</fo:root>";
    auto fo = parse_fo_document(doc);
    if (!fo) return std::unexpected(fmt_conversion_error(fo.error()));

    AreaTree tree;
    const AreaId page = push_area(tree, area(AreaType::Page, 0, 0, kPageWidth, kPageHeight));
    auto body = push_child_area(tree, page, area(AreaType::RegionBody, 72000, 72000, 451276, 697890));
    if (!body) return std::unexpected(fmt_conversion_error(body.error()));
    Length y = 0;
    std::size_t seen = 0;
    for (const FoNode& node : fo->nodes) {
        const auto* fields = node.data.fields_as<ExternalGraphicFields>();
        if (!fields) continue;
        const bool last = unplaced && ++seen == graphics.size();
        Area holder = area(AreaType::Block, 0, y, 451276, 0);
        const AreaId parent = last ? push_area(tree, std::move(holder)) : *push_child_area(tree, *body, holder);
        auto id = layout_external_graphic(fields->src, fields->content_width, fields->content_height,
                                          fields->scaling, node.data.properties.get(), tree, parent);
        if (!id) return std::unexpected("no area for " + std::string(fields->src));
        tree[parent].height = tree[*id].height;
        y += tree[*id].height;
    }
    return tree;
}

// A hand-built area as described before it is added: the record with the
// traits and content that the tree stores for it.
struct Draft : Area {
    Traits traits;
    test::NewContent content;
};

Draft draft(AreaType kind, Length x, Length y, Length width, Length height) {
    Draft d;
    static_cast<Area&>(d) = area(kind, x, y, width, height);
    return d;
}

Bytes png(test::PngSpec spec) { return make_png(spec); }

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Traits that layout never sets, and area kinds it never makes, on two
// pages: what the renderers can draw beyond a conversion's reach.
AreaTree hand_built_tree() {
    AreaTree tree;
    // The record of a draft, its traits interned and its content stored.
    auto record = [&](const Draft& d) {
        Area a = d;
        a.style = tree.intern(d.traits);
        a.content = d.content.in(tree);
        return a;
    };
    auto child = [&](AreaId parent, const Draft& d) { return *push_child_area(tree, parent, record(d)); };
    auto text = [](Length x, Length y, std::string s) {
        Draft a = draft(AreaType::Text, x, y, 200000, 12000);
        a.content = test::NewContent::text(std::move(s));
        return a;
    };

    Draft first = draft(AreaType::Page, 0, 0, 400000, 300000);
    first.traits.background_color = Color{200, 200, 255, 255};  // never drawn: pages are not
    const AreaId page = push_area(tree, record(first));

    Draft framed = draft(AreaType::Image, 10000, 10000, 60000, 40000);
    framed.content = test::NewContent::image(png({.width = 3, .height = 2, .color_type = 2}));
    framed.traits.overflow = Overflow::Hidden;
    framed.traits.opacity = 0.5;
    framed.traits.background_color = Color{255, 255, 0, 255};
    framed.traits.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    framed.traits.border_styles = Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid,
                                                     BorderStyle::Solid};
    framed.traits.border_colors = Sides<Color>{Color{0, 0, 0, 255}, Color{0, 0, 0, 255}, Color{0, 0, 0, 255},
                                               Color{0, 0, 0, 255}};
    framed.traits.border_radii = CornerRadii{4000, 4000, 4000, 4000};
    const AreaId image = child(page, std::move(framed));
    Draft caption = text(2000, 2000, "over the image");
    caption.traits.text_decoration = TextDecoration{true, false, true};
    caption.traits.font_weight = 700;
    caption.traits.font_style = FontStyle::Italic;
    caption.traits.font_family = "Helvetica";
    caption.traits.color = Color{255, 255, 255, 255};
    caption.traits.link_destination = "https://image.example/";
    child(image, std::move(caption));

    const AreaId bare = child(page, draft(AreaType::Image, 80000, 10000, 50000, 50000));
    child(bare, text(0, 0, "image area without bytes"));

    const AreaId line = child(page, draft(AreaType::Line, 10000, 60000, 300000, 12000));
    child(line, text(0, 0, "in a line"));
    child(line, draft(AreaType::Space, 0, 0, 5000, 12000));
    Draft decorated = text(0, 0, "after a space");
    decorated.traits.text_decoration = TextDecoration{false, true, false};
    decorated.traits.font_style = FontStyle::Oblique;
    decorated.traits.font_weight = 400;
    decorated.traits.letter_spacing = 500;
    decorated.traits.word_spacing = 1500;
    decorated.traits.font_family = "";
    child(line, std::move(decorated));
    Draft plain_decoration = text(0, 0, "decoration without flags");
    plain_decoration.traits.text_decoration = TextDecoration{};
    child(line, std::move(plain_decoration));

    const AreaId container = child(page, draft(AreaType::Container, 10000, 80000, 300000, 12000));
    child(container, text(0, 0, "in a container"));

    Draft linked = draft(AreaType::Leader, 10000, 100000, 300000, 12000);
    linked.traits.link_destination = "#inside";
    const AreaId leader = child(page, std::move(linked));
    child(leader, text(0, 0, "child of a leader without a pattern"));

    Draft rule_text = text(10000, 120000, "a rule, not this text");
    rule_text.traits.leader_pattern = "rule";
    rule_text.traits.rule_style = "dotted";
    rule_text.traits.color = Color{0, 128, 0, 255};
    child(page, std::move(rule_text));

    Draft hidden_rule = draft(AreaType::Leader, 10000, 140000, 300000, 12000);
    hidden_rule.traits.leader_pattern = "rule";
    hidden_rule.traits.rule_style = "dashed";
    hidden_rule.traits.rule_thickness = 3000;
    hidden_rule.traits.color = Color{0, 0, 0, 0};
    child(page, std::move(hidden_rule));

    Draft empty = draft(AreaType::Text, 10000, 160000, 200000, 12000);
    empty.traits.link_destination = "mailto:nobody@example.org";
    child(page, std::move(empty));

    // Hidden borders, style codes that only a hand-built tree carries.
    Draft hidden = draft(AreaType::Block, 10000, 170000, 100000, 5000);
    hidden.traits.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    hidden.traits.border_styles = Sides<BorderStyle>{BorderStyle::Hidden, BorderStyle::Hidden, BorderStyle::Hidden,
                                                     BorderStyle::Hidden};
    hidden.traits.border_colors = Sides<Color>{};
    hidden.traits.border_radii = CornerRadii{1000, 1000, 1000, 1000};
    child(page, std::move(hidden));

    Draft separator = draft(AreaType::FootnoteSeparator, 10000, 180000, 100000, 1000);
    child(page, std::move(separator));
    const AreaId note = child(page, draft(AreaType::FootnoteBody, 10000, 190000, 300000, 12000));
    child(note, text(0, 0, "a footnote body: \xF0\x9F\x98\x80 and a line\nfeed"));

    const AreaId second = push_area(tree, record(draft(AreaType::Page, 0, 0, 200000, 100000)));
    Draft photo = draft(AreaType::Image, 5000, 5000, 30000, 30000);
    photo.content = test::NewContent::image(test::make_flat_jpeg(3));
    child(second, std::move(photo));
    Draft scrolled = draft(AreaType::Image, 40000, 5000, 30000, 30000);
    scrolled.content = test::NewContent::image(png({.width = 2, .height = 2, .color_type = 0}));
    scrolled.traits.overflow = Overflow::Scroll;
    scrolled.traits.opacity = 0.25;
    scrolled.traits.border_widths = Sides<Length>{2000, 2000, 2000, 0};
    scrolled.traits.border_styles = Sides<BorderStyle>{BorderStyle::Dashed, BorderStyle::Hidden,
                                                       BorderStyle::Dotted, BorderStyle::Solid};
    scrolled.traits.border_colors = Sides<Color>{Color{255, 0, 0, 255}, Color{0, 0, 0, 255},
                                                 Color{0, 0, 255, 255}, Color{0, 0, 0, 255}};
    child(second, std::move(scrolled));
    child(second, text(5000, 40000, "second page\nwith a line feed"));
    return tree;
}

}  // namespace

std::expected<std::vector<NamedTree>, std::string> image_trees(const std::string& dir) {
    const std::vector<Graphic> graphics = {
        {"gray.png", png({.width = 3, .height = 2, .color_type = 0}), ""},
        {"gray-alpha.png", png({.width = 2, .height = 2, .color_type = 4}), "content-width=\"20pt\""},
        {"rgb.png", png({.width = 4, .height = 3, .color_type = 2}), "content-height=\"1cm\""},
        {"rgba.png", png({.width = 3, .height = 3, .color_type = 6}),
         "width=\"100pt\" height=\"100pt\" content-width=\"scale-to-fit\""},
        {"interlaced.png", png({.width = 9, .height = 9, .color_type = 2, .interlaced = true}),
         "width=\"30pt\" height=\"60pt\" content-height=\"scale-to-fit\" scaling=\"non-uniform\""},
        {"gray.jpg", test::make_flat_jpeg(1), "content-width=\"96px\" content-height=\"0.5in\""},
        {"rgb.jpg", test::make_flat_jpeg(3), "width=\"50pt\" height=\"50pt\" content-width=\"scale-up-to-fit\""},
        {"cmyk.jpg", test::make_flat_jpeg(4), ""},
        {"missing.png", std::nullopt, "width=\"20pt\""},
        {"unplaced.png", png({.width = 5, .height = 1, .color_type = 2}), ""},
    };
    std::vector<NamedTree> trees;
    auto add = [&](std::string name, std::vector<Graphic> list, bool unplaced) -> std::optional<std::string> {
        auto tree = graphics_tree(dir, list, unplaced);
        if (!tree) return name + ": " + tree.error();
        trees.push_back({std::move(name), std::move(*tree)});
        return std::nullopt;
    };
    const std::pair<const char*, Graphic> refused[] = {
        // Layout keeps the bytes at the default size; PDF and SVG refuse them.
        {"tree-undecodable", {"text.png", bytes_of("not an image at all"), ""}},
        {"tree-indexed-png", {"indexed.png", png({.width = 2, .height = 2, .color_type = 3}), ""}},
        // SVG embeds any depth; PDF takes 8 bits only.
        {"tree-16-bit-png", {"deep.png", png({.width = 2, .height = 1, .color_type = 2, .bit_depth = 16}), ""}},
    };
    if (auto error = add("tree-graphics", graphics, true)) return std::unexpected(*error);
    for (const auto& [name, graphic] : refused) {
        if (auto error = add(name, {graphic}, false)) return std::unexpected(*error);
    }
    trees.push_back({"tree-hand-built", hand_built_tree()});
    return trees;
}

}  // namespace korvo::golden
