#pragma once
// Used by external-graphic layout and its tests only; no conversion lays a graphic out (see external_graphic.hpp).
//
// The size of an external graphic's area: from the image's own size, the
// width and height properties and the content-width, content-height and
// scaling attributes.
#include <optional>
#include <string_view>

#include "core/properties/property_list.hpp"
#include "image/decoders/image_decoder.hpp"
#include "types/length.hpp"

namespace korvo {

// 50 mm: the size of an image that cannot be read or decoded.
inline constexpr Length kPlaceholderImageSize = 141732;

struct GraphicSize {
    Length width = 0;
    Length height = 0;
    friend bool operator==(const GraphicSize&, const GraphicSize&) = default;
};

// The image's size at 96 pixels to the inch (0.75 pt a pixel); the 50 mm
// square without a pixel size.
GraphicSize intrinsic_graphic_size(std::optional<ImageSize> pixels);

// The area's size for an image of the intrinsic size. The attribute texts
// come from the element itself; `properties` (may be null) gives width,
// height, and content-width and content-height where the attributes are
// absent.
GraphicSize size_external_graphic(GraphicSize intrinsic, std::optional<std::string_view> content_width,
                                  std::optional<std::string_view> content_height,
                                  std::optional<std::string_view> scaling, const PropertyList* properties);

}  // namespace korvo
