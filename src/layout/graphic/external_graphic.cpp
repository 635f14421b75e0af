#include "layout/graphic/external_graphic.hpp"

#include <span>

#include "image/decoders/image_decoder.hpp"
#include "layout/graphic/graphic_path.hpp"
#include "layout/graphic/graphic_size.hpp"
#include "layout/graphic/image_file.hpp"

namespace korvo {

std::optional<AreaId> layout_external_graphic(std::string_view src, std::optional<std::string_view> content_width,
                                              std::optional<std::string_view> content_height,
                                              std::optional<std::string_view> scaling,
                                              const PropertyList* properties, AreaTree& areas, AreaId parent) {
    // An unreadable file is a 50 mm placeholder without content; one that
    // cannot be decoded keeps its bytes at the same size. Neither is an error.
    auto bytes = read_image_file(external_graphic_path(src));
    std::optional<ImageSize> pixels;
    if (bytes) {
        if (auto decoded = decode_image_size(std::span<const std::uint8_t>(*bytes))) pixels = *decoded;
    }
    const GraphicSize size = size_external_graphic(intrinsic_graphic_size(pixels), content_width, content_height,
                                                   scaling, properties);

    Area area(bytes ? AreaType::Image : AreaType::Block);
    area.width = size.width;
    area.height = size.height;
    if (bytes) area.content = areas.image_content(std::move(*bytes));
    auto id = push_child_area(areas, parent, area);
    if (!id) return std::nullopt;  // the area stays in the tree without a parent
    return *id;
}

}  // namespace korvo
