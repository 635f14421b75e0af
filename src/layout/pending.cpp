// Stand-ins until the list, table and external-graphic builders land: they
// succeed and build nothing.
#include "layout/external_graphic.hpp"
#include "layout/lists_tables.hpp"

namespace korvo {

// Succeeds with no area and reads none of its arguments, so nothing is added under the parent.
Result<std::optional<AreaId>> layout_list_block(const LayoutEngine&, const FoTree&, NodeId, AreaTree&,
                                                std::optional<AreaId>, IdRegistry&) {
    return std::nullopt;
}

// Succeeds with no area; the table's node and parent are not read.
Result<std::optional<AreaId>> layout_table(const LayoutEngine&, const FoTree&, NodeId, AreaTree&,
                                           std::optional<AreaId>, IdRegistry&) {
    return std::nullopt;
}

// Gives no area for any source or size, and leaves the area tree unchanged.
std::optional<AreaId> layout_external_graphic(std::string_view, std::optional<std::string_view>,
                                              std::optional<std::string_view>, std::optional<std::string_view>,
                                              const PropertyList*, AreaTree&, AreaId) {
    return std::nullopt;
}

}  // namespace korvo
