// Reading an XSL-FO document into the formatting-object tree. The checks:
// every link of the tree stays inside it and agrees with its counterpart
// (each child's parent is the node whose child chain holds it), every
// registered id names its node, the page-master index agrees with a search,
// and reading errors carry a real position.
#include <string>

#include "core/tree/reader.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace korvo;

void check_tree(const FoTree& tree) {
    const std::size_t n = tree.nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const FoNode& node = tree.nodes[i];
        if (node.parent) FUZZ_CHECK(*node.parent < n && *node.parent < i);
        if (node.next_sibling) FUZZ_CHECK(*node.next_sibling < n && *node.next_sibling > i);
        // Children come after their parent in document order, and the chain
        // walks forward, so it ends within n steps.
        std::size_t steps = 0;
        for (OptionalNodeId c = node.first_child; c; c = tree.nodes[*c].next_sibling) {
            FUZZ_CHECK(*c < n && *c > i && ++steps <= n);
            FUZZ_CHECK(tree.nodes[*c].parent && *tree.nodes[*c].parent == i);
        }
    }
    for (const auto& [id, node] : tree.ids) {
        FUZZ_CHECK(node < n);
        FUZZ_CHECK(tree.nodes[node].id && std::string_view(*tree.nodes[node].id) == id);
    }
    // The page-master index holds what a search of the layout-master-sets
    // under node 0 finds first for each name.
    FUZZ_CHECK(tree.page_masters != nullptr);
    PageMasterIndex first;
    if (n > 0) {
        for (OptionalNodeId set = tree.nodes[0].first_child; set; set = tree.nodes[*set].next_sibling) {
            if (tree.nodes[*set].data.kind != ElementKind::LayoutMasterSet) continue;
            for (OptionalNodeId m = tree.nodes[*set].first_child; m; m = tree.nodes[*m].next_sibling) {
                const auto* f = tree.nodes[*m].data.fields_as<MasterNameFields>();
                if (tree.nodes[*m].data.kind == ElementKind::SimplePageMaster && f) first.try_emplace(f->master_name, *m);
            }
        }
    }
    FUZZ_CHECK(first == *tree.page_masters);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Result<FoTree> tree = parse_fo_document(korvo::fuzz::as_text(data, size));
    if (tree) {
        check_tree(*tree);
        return 0;
    }
    const ConversionError& e = tree.error();
    FUZZ_CHECK(!fmt_conversion_error(e).empty());
    if (e.is<err::XmlParseAt>()) {
        FUZZ_CHECK(e.as<err::XmlParseAt>().location.line >= 1 && e.as<err::XmlParseAt>().location.column >= 1);
    }
    if (e.is<err::EntityResolution>()) {
        const SourceLocation& loc = e.as<err::EntityResolution>().location;
        FUZZ_CHECK(loc.line >= 1 && loc.column >= 1);
    }
    return 0;
}
