#pragma once
// One SVG document for the pages of an area tree: one page document per page
// area, framed alone or grouped under one outer element, images inlined as
// data URIs.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout/area/area_tree.hpp"
#include "render/appender.hpp"
#include "render/xml_escape.hpp"
#include "types/error.hpp"

namespace korvo {

// Writes a page's elements into the document, one line each: after two
// spaces in a one-page document, re-indented inside the page's group in the
// multi-page frame.
class SvgPageWriter {
public:
    SvgPageWriter(std::string& out, bool grouped) : out_(out, true), grouped_(grouped) {}
    // Starts an element; what is put through the appender, and texts put
    // through put_escaped, make the element until end().
    Appender& begin();
    void put_escaped(std::string_view text);
    void end();
    // For what lies between the elements.
    Appender& appender() { return out_; }

private:
    Appender out_;
    std::size_t start_ = 0;
    bool grouped_;
    bool multi_line_ = false;
};

using ImageHrefs = std::unordered_map<AreaId, std::string>;

// Draws the children of `parent` (not the parent itself) with the parent at
// the absolute position (px, py). Walks with an explicit stack.
Result<void> write_svg_children(const AreaTree& tree, AreaId parent, SvgPageWriter& page, Length px, Length py,
                                const ImageHrefs& image_hrefs);

void write_svg_borders(SvgPageWriter& page, Length x, Length y, Length width, Length height,
                       const Sides<Length>& widths, const Sides<Color>& colors, const Sides<BorderStyle>& styles,
                       std::optional<double> opacity);

// The image pre-pass: a data URI for every image area with bytes, on a page
// or not. An image the probe refuses fails the whole rendering.
Result<ImageHrefs> collect_image_hrefs(const AreaTree& tree);

// The whole document for an area tree.
Result<std::string> render_svg(const AreaTree& tree);

}  // namespace korvo
