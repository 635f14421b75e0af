/*
 * Turns the areas under one parent into a page's content stream and its list of links.
 * write_area_content builds a PagePainter, and walk_area_descendants drives its draw, save and
 * end_clip members. For each area, draw writes an optional clip, then the background, then the
 * borders, then the content for its kind (rule, text or image placement), and reports whether the
 * walk should descend. The painter tracks the text spacing currently in force in the stream, so
 * each text object resets only what an earlier one left set.
 */
#include "render/pdf/page_content.hpp"

#include <optional>
#include <string_view>

#include "render/area_walk.hpp"
#include "render/pdf/content_ops.hpp"
#include "render/pdf/embedded_text.hpp"

namespace korvo {
namespace {

constexpr Color kOpaqueBlack{0, 0, 0, 255};
constexpr Length kDefaultRuleThickness = 500;

// Character and word spacing are text state: they hold for every later text
// object until set again or until the "Q" of an enclosing "q".
struct TextSpacing {
    Length letter = 0;
    Length word = 0;
};

// Draws areas into one page's content stream for walk_area_descendants.
class PagePainter {
public:
    using Saved = TextSpacing;

    PagePainter(const AreaTree& tree, PdfPage& page, Length page_height, const AreaIndexTable& images,
                const AreaIndexTable& gstates, const FontIndexByFamily& fonts)
        : tree_(tree), page_(page), out_(page.content), page_height_(page_height), images_(images),
          gstates_(gstates), fonts_(fonts) {}

    Saved save() const { return spacing_; }

    // The restore also undoes any Tc or Tw set since the clip began. The tracked spacing therefore
    // has to return to its saved value, or later text could skip a reset it needs.
    void end_clip(const Saved& before) {
        write_restore_state(out_);
        spacing_ = before;
    }

    AreaDrawn draw(AreaId id, const Area& area, Length x, Length y) {
        const Traits& t = tree_.style(area.style);
        // Areas are placed from the page top downward, while PDF measures from the bottom: a page
        // height of 842000 and y of 100000 put the top edge at 742000.
        const Length top = length_sub(page_height_, y);
        const PdfBox box{x, length_sub(top, area.height), area.width, area.height};
        AreaDrawn drawn;

        // The clip is written before the background, so the area's own painting is clipped too;
        // drawn.clipped reports it to the walk.
        if (t.overflow == Overflow::Hidden || t.overflow == Overflow::Scroll) {
            write_clip_rect(out_, box);
            drawn.clipped = true;
        }

        // A fully transparent background is skipped, and borders need widths, styles and colours
        // all present.
        const bool paints_background = t.background_color && t.background_color->a != 0;
        const bool paints_borders = t.border_widths && t.border_styles && t.border_colors;
        if (paints_background || paints_borders) {
            // One graphics-state lookup serves both the background and the borders, and each is
            // wrapped in its own select and restore so the state does not carry over to what
            // follows.
            const std::optional<std::size_t> gstate = lookup(gstates_, id);
            if (paints_background) {
                if (gstate) write_select_gstate(out_, *gstate);
                write_fill_color(out_, *t.background_color);
                write_fill_rect(out_, box, t.border_radii);
                if (gstate) write_restore_state(out_);
            }
            if (paints_borders) {
                if (gstate) write_select_gstate(out_, *gstate);
                write_borders(out_, box, *t.border_widths, *t.border_colors, *t.border_styles, t.border_radii);
                if (gstate) write_restore_state(out_);
            }
        }

        switch (area.kind) {
            case AreaType::Leader:
                // A leader with a pattern draws a rule only when the pattern is "rule", and it
                // neither links nor descends. A leader without a pattern can link and has its
                // children drawn.
                if (t.leader_pattern) {
                    if (*t.leader_pattern == "rule") draw_rule(t, area, x, y);
                    break;
                }
                if (t.link_destination) {
                    add_link(*t.link_destination, x, box.y, length_add(x, area.width), top);
                }
                drawn.visit_children = true;
                break;
            case AreaType::Text:
                if (t.leader_pattern) {
                    if (*t.leader_pattern == "rule") draw_rule(t, area, x, y);
                    break;
                }
                if (auto text = area.content.as_text()) draw_text(t, area, *text, x, y);
                break;
            case AreaType::Image:
                // An image area missing from the index table places nothing but still descends.
                if (auto index = lookup(images_, id)) write_image_placement(out_, box, *index);
                drawn.visit_children = true;
                break;
            default:
                drawn.visit_children = true;
                break;
        }
        return drawn;
    }

private:
    // A horizontal line through the middle of the area.
    void draw_rule(const Traits& t, const Area& area, Length x, Length y) {
        const Length thickness = t.rule_thickness.value_or(kDefaultRuleThickness);
        const Color color = t.color.value_or(kOpaqueBlack);
        // A transparent colour writes nothing, not even the stroke state.
        if (color.a == 0) return;
        write_stroke_color(out_, color);
        write_line_width(out_, thickness);
        write_rule_dash(out_, t.rule_style);
        const Length half_rest = length_div(length_sub(area.height, thickness), 2);
        // Trace: height 12000, thickness 500 and top 742000 give half_rest 5750 and r = 742000 -
        // 500 - 5750 = 735750.
        const Length r = length_sub(length_sub(length_sub(page_height_, y), thickness), half_rest);
        write_line_segment(out_, x, r, length_add(x, area.width), r);
    }

    // The text's top edge is the area's top edge.
    void draw_text(const Traits& t, const Area& area, std::string_view text, Length x, Length y) {
        const Length size = effective_font_size(t);
        const Length top = length_sub(page_height_, y);
        // The baseline sits one font size below the top: a size of 12000 at top 742000 gives
        // 730000.
        const Length baseline = length_sub(top, size);
        const Color color = t.color.value_or(kOpaqueBlack);
        if (color.a != 0) {
            // Spacing is worked out only for visible text, so a transparent text object leaves the
            // tracked spacing unchanged.
            spacing_text_.clear();
            append_spacing_operators(t.letter_spacing, t.word_spacing);
            write_fill_color(out_, color);
            // Falls back to the plain text object when no fonts are embedded or when the embedded
            // writer returns false.
            if (fonts_.empty() || !write_embedded_text_object(out_, t.font_family, fonts_, text, size, spacing_text_,
                                                              x, baseline)) {
                write_text_object(out_, text, size, spacing_text_, x, baseline);
            }
        }
        // The link is added even for transparent text, spanning from the baseline to the top.
        if (t.link_destination) add_link(*t.link_destination, x, baseline, length_add(x, area.width), top);
    }

    // The spacing operators of a text object, and a reset to 0 for a
    // spacing that an earlier text object left set, so that no text takes
    // over another area's spacing.
    void append_spacing_operators(std::optional<Length> letter, std::optional<Length> word) {
        const TextSpacing wanted{letter.value_or(0), word.value_or(0)};
        // For example, a letter spacing of 0 after an earlier 500 emits "0.0000 Tc", while 0 after
        // 0 emits nothing.
        if (wanted.letter != 0) {
            spacing_text_ += format_text_spacing(wanted.letter, std::nullopt);
        } else if (spacing_.letter != 0) {
            spacing_text_ += "0.0000 Tc\n";
        }
        if (wanted.word != 0) {
            spacing_text_ += format_text_spacing(std::nullopt, wanted.word);
        } else if (spacing_.word != 0) {
            spacing_text_ += "0.0000 Tw\n";
        }
        spacing_ = wanted;
    }

    void add_link(const std::string& destination, Length left, Length bottom, Length right, Length top) {
        page_.links.push_back(PdfLink{link_target_for(destination),
                                      {millipoints_to_points(left), millipoints_to_points(bottom),
                                       millipoints_to_points(right), millipoints_to_points(top)}});
    }

    static std::optional<std::size_t> lookup(const AreaIndexTable& table, AreaId id) {
        if (table.empty()) return std::nullopt;
        auto it = table.find(id);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }

    const AreaTree& tree_;
    PdfPage& page_;
    std::string& out_;
    Length page_height_;
    const AreaIndexTable& images_;
    const AreaIndexTable& gstates_;
    const FontIndexByFamily& fonts_;
    TextSpacing spacing_;
    std::string spacing_text_;  // reused for every text object
};

}  // namespace

LinkTarget link_target_for(const std::string& destination) {
    const std::string_view d = destination;
    // Only these three prefixes make an external link; any other string, other schemes included,
    // becomes an internal name.
    if (d.starts_with("http://") || d.starts_with("https://") || d.starts_with("mailto:")) {
        return LinkTarget{LinkTarget::External{destination}};
    }
    return LinkTarget{LinkTarget::Internal{destination}};
}

Result<void> write_area_content(const AreaTree& tree, AreaId parent, PdfPage& page, Length origin_x,
                                Length origin_y, Length page_height, const AreaIndexTable& image_index_by_area,
                                const AreaIndexTable& gstate_index_by_area,
                                const FontIndexByFamily& font_index_by_family) {
    PagePainter painter(tree, page, page_height, image_index_by_area, gstate_index_by_area, font_index_by_family);
    return walk_area_descendants(tree, parent, origin_x, origin_y, painter);
}

}  // namespace korvo
