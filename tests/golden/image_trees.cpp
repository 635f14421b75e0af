/*
 * Builds the named area trees with image areas for the golden tests. image_trees writes each
 * graphic's bytes into the given folder, and graphics_tree parses an FO document that cites those
 * files. graphics_tree then runs the external-graphic builder on each element, under a page and
 * body made with the area-tree builder. Three one-graphic trees carry bytes the renderers refuse,
 * and hand_built_tree adds traits and area kinds that layout never sets. The first write, parse or
 * build failure ends image_trees with an error text that names the tree.
 */
#include "golden/image_trees.hpp"

#include <optional>
#include <string_view>

#include "core/tree/reader.hpp"
#include "layout/graphic/external_graphic.hpp"
#include "render/pdf/image_fixture.hpp"
#include "support/fo_document_text.hpp"
#include "support/hand_built_areas.hpp"
#include "support/image_fixtures.hpp"
#include "support/png_fixture.hpp"
#include "support/temp_folder.hpp"
#include "types/error.hpp"

namespace korvo::golden {
namespace {

using test::Bytes;
using test::make_png;

// One external-graphic: its file (absent: never written, so unreadable) and
// the attributes after src.
struct Graphic {
    // Joined to the folder with a slash to form the path that both the write and the src attribute
    // use.
    std::string_view file;
    // When absent, nothing is written, but the element still cites the path.
    std::optional<Bytes> bytes;
    // Pasted verbatim into the element tag after the src attribute and a space, so it must be
    // valid attribute text or empty.
    std::string_view attributes;
};

// A page with a body region, and under the body one holder block per
// graphic, stacked, each holding what the external-graphic builder made of
// the graphic. With `unplaced`, one more holder without a parent carries
// the last graphic: an image that no page shows.
std::expected<AreaTree, std::string> graphics_tree(const std::string& dir, const std::vector<Graphic>& graphics,
                                                   bool unplaced) {
    // All the external-graphic elements, concatenated in list order, become the body of one
    // document from test::document.
    std::string graphic_elements;
    for (const Graphic& g : graphics) {
        const std::string path = dir + "/" + std::string(g.file);
        // A failed write stops the build before any parsing, so no tree is made with a
        // half-written set of files.
        if (g.bytes && !test::write_file(path, *g.bytes)) return std::unexpected("cannot write " + path);
        graphic_elements += "<fo:external-graphic src=\"" + path + "\" " + std::string(g.attributes) + "/>";
    }
    auto fo = parse_fo_document(test::document(graphic_elements));
    // A parse failure keeps the conversion error's own text, without the graphic's name.
    if (!fo) return std::unexpected(fmt_conversion_error(fo.error()));

    test::AreaTreeBuilder b;
    const AreaId page = b.page();
    // Lengths are in millipoints, as the text helper below shows (200000 is 200 pt), so the body
    // starts 72 pt in and is 451.276 pt wide.
    const AreaId body = b.add(page, AreaType::RegionBody, {72000, 72000, 451276, 697890});
    // Top of the next holder block, which advances by each image's height so the holders stack
    // without overlap.
    Length y = 0;
    // Counts graphic nodes only while `unplaced` is set, because the && below skips the increment
    // otherwise.
    std::size_t seen = 0;
    for (const FoNode& node : fo->nodes) {
        const auto* fields = node.data.fields_as<ExternalGraphicFields>();
        // Other nodes of the parsed tree, such as the root, masters and flow, carry no
        // external-graphic fields and are skipped.
        if (!fields) continue;
        // Holds only for the graphic node whose count reaches the list size. With 10 graphics,
        // that is the tenth one. This relies on the parser giving one node per graphic, in list
        // order.
        const bool last = unplaced && ++seen == graphics.size();
        // The holder starts with zero height, and its height is set once the image area exists. A
        // holder with no parent is a tree root that no page contains.
        const AreaId parent =
            b.add(last ? std::nullopt : std::optional<AreaId>(body), AreaType::Block, {0, y, 451276, 0});
        // The builder adds the image area under `parent` in the builder's tree. It works from the
        // parsed fields and properties, not the file name in the list.
        auto id = layout_external_graphic(fields->src, fields->content_width, fields->content_height,
                                          fields->scaling, node.data.properties.get(), b.tree(), parent);
        if (!id) return std::unexpected("no area for " + std::string(fields->src));
        // The holder takes the image's height. The unplaced holder also advances y, which no later
        // holder uses.
        b[parent].height = b[*id].height;
        y += b[*id].height;
    }
    return std::move(b.tree());
}

// Wraps make_png so the lists below can pass a PngSpec by designated initializers.
Bytes png(test::PngSpec spec) { return make_png(spec); }

// Traits that layout never sets, and area kinds it never makes, on two
// pages: what the renderers can draw beyond a conversion's reach.
AreaTree hand_built_tree() {
    test::AreaTreeBuilder b;
    // A text area of 200 x 12 pt.
    auto text = [&](AreaId parent, Length x, Length y, std::string s, const Traits& traits = {}) {
        return b.text(parent, std::move(s), {x, y, 200000, 12000}, traits);
    };

    Traits first;
    first.background_color = Color{200, 200, 255, 255};  // never drawn: pages are not
    // A page with no parent is a root of the tree, 400 x 300 pt.
    const AreaId page = b.add(std::nullopt, AreaType::Page, {0, 0, 400000, 300000}, first);

    // Every border trait is set on all four sides together, along with hidden overflow, half
    // opacity and a background, so one image area carries them all at once.
    Traits framed;
    framed.overflow = Overflow::Hidden;
    framed.opacity = 0.5;
    framed.background_color = Color{255, 255, 0, 255};
    framed.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    framed.border_styles = Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid,
                                              BorderStyle::Solid};
    framed.border_colors = Sides<Color>{Color{0, 0, 0, 255}, Color{0, 0, 0, 255}, Color{0, 0, 0, 255},
                                        Color{0, 0, 0, 255}};
    framed.border_radii = CornerRadii{4000, 4000, 4000, 4000};
    // A 60 x 40 pt image area whose content is a 3 x 2 PNG of color type 2.
    const AreaId image = b.add(page, AreaType::Image, {10000, 10000, 60000, 40000}, framed,
                               test::NewContent::image(png({.width = 3, .height = 2, .color_type = 2})));
    Traits caption;
    // Bold weight, italic style, a named family, white color and an external link, all on a text
    // area that is a child of the image area.
    caption.text_decoration = TextDecoration{true, false, true};
    caption.font_weight = 700;
    caption.font_style = FontStyle::Italic;
    caption.font_family = "Helvetica";
    caption.color = Color{255, 255, 255, 255};
    caption.link_destination = "https://image.example/";
    text(image, 2000, 2000, "over the image", caption);

    // An image area with no content at all, holding only a text child.
    const AreaId bare = b.add(page, AreaType::Image, {80000, 10000, 50000, 50000});
    text(bare, 0, 0, "image area without bytes");

    // A line area whose children are text, a 5 pt space and two more texts at the same origin.
    const AreaId line = b.add(page, AreaType::Line, {10000, 60000, 300000, 12000});
    text(line, 0, 0, "in a line");
    b.add(line, AreaType::Space, {0, 0, 5000, 12000});
    Traits decorated;
    decorated.text_decoration = TextDecoration{false, true, false};
    decorated.font_style = FontStyle::Oblique;
    decorated.font_weight = 400;
    decorated.letter_spacing = 500;
    decorated.word_spacing = 1500;
    // An explicitly empty family, rather than an unset one.
    decorated.font_family = "";
    text(line, 0, 0, "after a space", decorated);
    Traits plain_decoration;
    // A decoration value that is present but has every flag at its default.
    plain_decoration.text_decoration = TextDecoration{};
    text(line, 0, 0, "decoration without flags", plain_decoration);

    const AreaId container = b.add(page, AreaType::Container, {10000, 80000, 300000, 12000});
    text(container, 0, 0, "in a container");

    // The link sits on a leader that has no leader_pattern, and the text is the leader's child.
    Traits linked;
    linked.link_destination = "#inside";
    const AreaId leader = b.add(page, AreaType::Leader, {10000, 100000, 300000, 12000}, linked);
    text(leader, 0, 0, "child of a leader without a pattern");

    // A text area given rule traits, so its leader pattern and its own text disagree.
    Traits rule_text;
    rule_text.leader_pattern = "rule";
    rule_text.rule_style = "dotted";
    rule_text.color = Color{0, 128, 0, 255};
    text(page, 10000, 120000, "a rule, not this text", rule_text);

    // A childless leader with a dashed 3 pt rule whose color has zero alpha.
    Traits hidden_rule;
    hidden_rule.leader_pattern = "rule";
    hidden_rule.rule_style = "dashed";
    hidden_rule.rule_thickness = 3000;
    hidden_rule.color = Color{0, 0, 0, 0};
    b.add(page, AreaType::Leader, {10000, 140000, 300000, 12000}, hidden_rule);

    // A text area with a mailto link and no string.
    Traits empty;
    empty.link_destination = "mailto:nobody@example.org";
    b.add(page, AreaType::Text, {10000, 160000, 200000, 12000}, empty);

    // Hidden borders, style codes that only a hand-built tree carries.
    Traits hidden;
    hidden.border_widths = Sides<Length>{1000, 1000, 1000, 1000};
    hidden.border_styles = Sides<BorderStyle>{BorderStyle::Hidden, BorderStyle::Hidden, BorderStyle::Hidden,
                                              BorderStyle::Hidden};
    // Default-constructed colors, paired with hidden styles and nonzero widths and radii.
    hidden.border_colors = Sides<Color>{};
    hidden.border_radii = CornerRadii{1000, 1000, 1000, 1000};
    b.add(page, AreaType::Block, {10000, 170000, 100000, 5000}, hidden);

    // A footnote separator and body placed directly under the page. The body text holds a
    // four-byte UTF-8 sequence and a line feed.
    b.add(page, AreaType::FootnoteSeparator, {10000, 180000, 100000, 1000});
    const AreaId note = b.add(page, AreaType::FootnoteBody, {10000, 190000, 300000, 12000});
    text(note, 0, 0, "a footnote body: \xF0\x9F\x98\x80 and a line\nfeed");

    // A second root page, 200 x 100 pt. It gets a JPEG from the same maker call that rgb.jpg uses,
    // plus a gray PNG.
    const AreaId second = b.add(std::nullopt, AreaType::Page, {0, 0, 200000, 100000});
    b.add(second, AreaType::Image, {5000, 5000, 30000, 30000}, {}, test::NewContent::image(test::make_flat_jpeg(3)));
    Traits scrolled;
    scrolled.overflow = Overflow::Scroll;
    scrolled.opacity = 0.25;
    // The four sides differ: one side has width 0 under a solid style, and one side is hidden with
    // a nonzero width.
    scrolled.border_widths = Sides<Length>{2000, 2000, 2000, 0};
    scrolled.border_styles =
        Sides<BorderStyle>{BorderStyle::Dashed, BorderStyle::Hidden, BorderStyle::Dotted, BorderStyle::Solid};
    scrolled.border_colors = Sides<Color>{Color{255, 0, 0, 255}, Color{0, 0, 0, 255}, Color{0, 0, 255, 255},
                                          Color{0, 0, 0, 255}};
    b.add(second, AreaType::Image, {40000, 5000, 30000, 30000}, scrolled,
          test::NewContent::image(png({.width = 2, .height = 2, .color_type = 0})));
    // Text placed directly under a page, not inside a block, with a line feed inside the string.
    text(second, 5000, 40000, "second page\nwith a line feed");
    return std::move(b.tree());
}

}  // namespace

std::expected<std::vector<NamedTree>, std::string> image_trees(const std::string& dir) {
    // Covers PNG color types 0, 4, 2 and 6, an interlaced PNG, three JPEGs, a file never written
    // and a final graphic. Attribute sets vary the size keywords and scaling. unplaced.png must
    // stay last, because graphics_tree detaches the last graphic when `unplaced` is set.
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
    // Trees in a fixed order: the graphics tree, then the refused ones, then the hand-built one.
    std::vector<NamedTree> trees;
    // Returns the error prefixed with the tree name, or nothing once the tree is stored.
    auto add = [&](std::string name, std::vector<Graphic> list, bool unplaced) -> std::optional<std::string> {
        auto tree = graphics_tree(dir, list, unplaced);
        if (!tree) return name + ": " + tree.error();
        trees.push_back({std::move(name), std::move(*tree)});
        return std::nullopt;
    };
    // Each refused graphic gets a tree of its own, so one refusal does not hide the rest of the
    // graphics tree.
    const std::pair<const char*, Graphic> refused[] = {
        // Layout keeps the bytes at the default size; PDF and SVG refuse them.
        {"tree-undecodable", {"text.png", test::bytes_of("not an image at all"), ""}},
        {"tree-indexed-png", {"indexed.png", png({.width = 2, .height = 2, .color_type = 3}), ""}},
        // SVG embeds any depth; PDF takes 8 bits only.
        {"tree-16-bit-png", {"deep.png", png({.width = 2, .height = 1, .color_type = 2, .bit_depth = 16}), ""}},
    };
    // Only this tree detaches its last graphic.
    if (auto error = add("tree-graphics", graphics, true)) return std::unexpected(*error);
    for (const auto& [name, graphic] : refused) {
        if (auto error = add(name, {graphic}, false)) return std::unexpected(*error);
    }
    // Built from fixed data with no files, so this step has no error path.
    trees.push_back({"tree-hand-built", hand_built_tree()});
    return trees;
}

}  // namespace korvo::golden
