/*
 * Lays out a table element. It reads the layout mode, border model and spacing from the table's
 * properties, collects column declarations from its table-column children, and resolves their
 * widths by the fixed or automatic rules. It then places one block area for the table under the
 * parent. The header, each body in document order and the footer are laid out as row sections
 * against shared column edges, each starting where the previous one ended. A failure from area
 * creation or from any section stops the layout and is passed back.
 */
#include "layout/table/table_layout.hpp"

#include "layout/support/fo_access.hpp"
#include "layout/support/length_math.hpp"
#include "layout/support/property_reads.hpp"
#include "layout/table/table_rows.hpp"
#include "layout/traits/keywords.hpp"

namespace korvo {
namespace {

// The margins that a table outside every page-sequence leaves on the page.
constexpr Length kTableMargins = 144000;
// Only collapse matches; any other keyword finds no row and counts as not collapsing.
constexpr KeywordRow<bool> kCollapse[] = {{"collapse", true}};
// Evaluated at compile time, so a keyword missing from the table fails the build rather than the
// layout.
constexpr std::uint16_t kAutoCode = keyword_code("auto").value();

// A written auto arrives as Auto, the initial value as auto's code.
bool is_fixed_layout(const PropertyList* list) {
    auto v = read_property(list, PropertyId::TableLayout);
    // With nothing read the layout is fixed, as it is for every keyword other than auto.
    if (!v) return true;
    if (v->is(PropertyValue::Kind::Enum)) return v->enum_code() != kAutoCode;
    return !v->is(PropertyValue::Kind::Auto);
}

bool is_collapse(const PropertyList* list) {
    auto v = read_property(list, PropertyId::BorderCollapse);
    return v && match_keyword(*v, kCollapse).value_or(false);
}

// A failed read counts as auto; a percentage or a keyword text gives no column.
std::optional<ColumnWidth> column_of(const PropertyList* list) {
    auto v = read_property(list, PropertyId::ColumnWidth);
    // Any kind not handled below drops the column, so later columns move one place left.
    if (!v) return ColumnWidth::automatic();
    switch (v->kind()) {
        case PropertyValue::Kind::Auto: return ColumnWidth::automatic();
        case PropertyValue::Kind::Length: return ColumnWidth::fixed(v->length());
        // A bare number is a proportional factor.
        case PropertyValue::Kind::Number: return ColumnWidth::proportional(v->number());
        default: return std::nullopt;
    }
}

}  // namespace

TableSetup read_table_setup(const PropertyList* list, Length table_width) {
    TableSetup setup;
    setup.fixed_layout = is_fixed_layout(list);
    setup.settings.width = table_width;
    setup.settings.collapse = is_collapse(list);
    // A missing or non-length spacing counts as 0.
    setup.settings.border_spacing = read_length(list, PropertyId::BorderSpacing).value_or(0);
    return setup;
}

std::vector<ColumnWidth> read_table_columns(const FoTree& tree, NodeId table) {
    std::vector<ColumnWidth> columns;
    for (auto c = fo::first_child(tree, table); c; c = fo::next_sibling(tree, *c)) {
        if (fo::kind(tree, *c) != ElementKind::TableColumn) continue;
        if (auto column = column_of(fo::properties(tree, *c))) columns.push_back(*column);
    }
    // With no usable column, one proportional column of factor 1 takes all the room. For table
    // width W and spacing s outside the collapsing model, it is W − 2s wide.
    if (columns.empty()) columns.push_back(ColumnWidth::proportional(1.0));
    return columns;
}

Result<std::optional<AreaId>> layout_table(const LayoutEngine& engine, BuildContext& ctx, NodeId node,
                                           std::optional<AreaId> parent) {
    const FoTree& tree = ctx.tree;
    AreaTree& areas = ctx.areas;
    if (!fo::exists(tree, node)) return fo::node_not_found(node);
    const PropertyList* list = fo::properties(tree, node);
    // The table is as wide as the page less the fixed margins.
    const TableSetup setup = read_table_setup(list, add_lengths(engine.page_width, -kTableMargins));

    std::optional<NodeId> header;
    std::optional<NodeId> footer;
    std::vector<NodeId> bodies;
    for (auto c = fo::first_child(tree, node); c; c = fo::next_sibling(tree, *c)) {
        switch (fo::kind(tree, *c)) {
            // A later header or footer replaces an earlier one; bodies keep document order.
            case ElementKind::TableHeader: header = *c; break;
            case ElementKind::TableFooter: footer = *c; break;
            case ElementKind::TableBody: bodies.push_back(*c); break;
            default: break;
        }
    }

    // Automatic layout measures each automatic column's content; nothing is
    // laid out before the widths are known, so every measurement finds none
    // and the columns keep their minimum and maximum of 0.
    const std::vector<ColumnWidth> columns = read_table_columns(tree, node);
    const std::vector<Length> widths = setup.fixed_layout ? fixed_column_widths(setup.settings, columns)
                                                          : resolve_column_widths(setup.settings, columns);

    Area table_area(AreaType::Block);
    table_area.width = setup.settings.width;
    table_area.height = kTableHeight;
    Traits traits;
    // Only the background colour is carried; the table's other traits stay unset.
    traits.background_color = read_color(list, PropertyId::BackgroundColor);
    table_area.style = areas.intern(traits);
    auto pushed = push_child_area(areas, parent, table_area);
    if (!pushed) return std::unexpected(std::move(pushed.error()));
    const AreaId table_id = *pushed;

    // Edges are computed once and shared by every section, so their cells line up.
    const std::vector<std::int64_t> edges = column_edges(widths);
    Length y = 0;
    // Each section starts at y and moves y below itself, so the sections stack in header, bodies,
    // footer order.
    auto lay = [&](NodeId section) -> Result<void> {
        auto below = layout_table_rows(ctx, section, table_id, y, edges);
        if (!below) return std::unexpected(std::move(below.error()));
        y = *below;
        return {};
    };
    if (header) {
        if (auto r = lay(*header); !r) return std::unexpected(std::move(r.error()));
    }
    for (NodeId body : bodies) {
        if (auto r = lay(body); !r) return std::unexpected(std::move(r.error()));
    }
    if (footer) {
        if (auto r = lay(*footer); !r) return std::unexpected(std::move(r.error()));
    }
    return table_id;
}

Result<std::optional<AreaId>> layout_table(const LayoutEngine& engine, const FoTree& tree, NodeId node,
                                           AreaTree& areas, std::optional<AreaId> parent, IdRegistry& registry,
                                           StyleMemo* styles) {
    // Bundles the separate tree, areas, registry and style memo into a context for the main
    // overload.
    EntryContext ctx(tree, areas, registry, styles);
    return layout_table(engine, ctx, node, parent);
}

}  // namespace korvo
