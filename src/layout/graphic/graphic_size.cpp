/*
 * Works out an external graphic's area size. The intrinsic size is 750 millipoints per pixel, and
 * the width and height properties give a box that defaults to it. A scaling keyword in either
 * content attribute keeps the box width and scales the intrinsic height by a fit factor.
 * Otherwise, each content length replaces its dimension.
 */
#include "layout/graphic/graphic_size.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "layout/graphic/content_length.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {
namespace {

// Floor for the intrinsic size, so a zero-size image divides by a tiny number instead of by zero.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

bool is_scaling_keyword(const std::optional<std::string>& text) {
    return text && (*text == "scale-to-fit" || *text == "scale-up-to-fit" || *text == "scale-down-to-fit");
}

// The attribute text when the element has one, else the property when it is
// a keyword or other text.
std::optional<std::string> content_text(std::optional<std::string_view> attribute, const PropertyList* list,
                                        PropertyId id) {
    if (attribute) return std::string(*attribute);
    auto v = read_property(list, id);
    // Only string values pass here; a length property is picked up later by content_length through
    // read_length.
    if (v && v->is(PropertyValue::Kind::String)) return std::string(v->text());
    return std::nullopt;
}

// The attribute's length, else the property's, else the fallback.
Length content_length(const std::optional<std::string>& text, const PropertyList* list, PropertyId id,
                      Length fallback) {
    // "auto" and unparsable text both fall through to the property's length, then to the fallback.
    if (text && *text != "auto") {
        if (auto parsed = parse_length_mpt(*text)) return *parsed;
    }
    return read_length(list, id).value_or(fallback);
}

double fit_limit(double factor, std::string_view keyword) {
    if (keyword == "scale-up-to-fit") return std::max(factor, 1.0);
    if (keyword == "scale-down-to-fit") return std::min(factor, 1.0);
    return factor;
}

}  // namespace

GraphicSize intrinsic_graphic_size(std::optional<ImageSize> pixels) {
    if (!pixels) return {kPlaceholderImageSize, kPlaceholderImageSize};
    // 96 px gives 72000, which is 72 pt.
    return {round_to_millipoints(pixels->width * 750.0), round_to_millipoints(pixels->height * 750.0)};
}

GraphicSize size_external_graphic(GraphicSize intrinsic, std::optional<std::string_view> content_width,
                                  std::optional<std::string_view> content_height,
                                  std::optional<std::string_view> scaling, const PropertyList* properties) {
    const Length iw = intrinsic.width;
    const Length ih = intrinsic.height;
    const Length w0 = read_length(properties, PropertyId::Width).value_or(iw);
    const Length h0 = read_length(properties, PropertyId::Height).value_or(ih);
    const auto cw = content_text(content_width, properties, PropertyId::ContentWidth);
    const auto ch = content_text(content_height, properties, PropertyId::ContentHeight);

    if (is_scaling_keyword(cw) || is_scaling_keyword(ch)) {
        // A content-width that is not a keyword, beside a keyword
        // content-height, reads as scale-to-fit.
        const std::string& keyword = cw ? *cw : *ch;
        double factor;
        if (scaling && *scaling == "non-uniform") {
            // Only the height ratio counts: a 20000 box height over a 10000 intrinsic height gives
            // 2.0.
            factor = (h0 / 1000.0) / std::max(ih / 1000.0, kEpsilon);
        } else {
            const double sx = (w0 / 1000.0) / std::max(iw / 1000.0, kEpsilon);
            const double sy = (h0 / 1000.0) / std::max(ih / 1000.0, kEpsilon);
            // The smaller ratio makes the image fit both ways: a 20000 by 15000 box over a 10000
            // square gives sx 2, sy 1.5 and a factor of 1.5.
            factor = std::isnan(sx) ? sy : std::min(sx, sy);
        }
        factor = fit_limit(factor, keyword);
        // Continuing the example, the height is 10000 × 1.5 = 15000, and the width is the box's
        // 20000 whatever the factor.
        return {w0, round_to_millipoints((ih / 1000.0) * factor * 1000.0)};
    }
    // The height property plays no part here.
    return {content_length(cw, properties, PropertyId::ContentWidth, w0),
            content_length(ch, properties, PropertyId::ContentHeight, ih)};
}

}  // namespace korvo
