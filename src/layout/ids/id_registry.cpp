#include "layout/ids/id_registry.hpp"

#include "types/number_format.hpp"

namespace korvo {

void register_id(IdRegistry& registry, std::string_view id, AreaId area) {
    registry.page_of_id.insert_or_assign(std::string(id), registry.page_number);
    registry.area_of_id.insert_or_assign(std::string(id), area);
}

void resolve_citations(const IdRegistry& registry, AreaTree& tree) {
    for (const PendingCitation& citation : registry.pending_citations) {
        if (citation.area >= tree.areas.size()) continue;
        std::string text;
        auto it = registry.page_of_id.find(citation.ref_id);
        if (it != registry.page_of_id.end()) {
            append_uint(text, it->second);
        } else {
            text = "??";
        }
        tree.areas[citation.area].content = tree.text_content(text);
    }
}

ConversionError node_not_found(NodeId node) {
    return ConversionError::other("Node " + fmt_node_id(node) + " not found");
}

}  // namespace korvo
