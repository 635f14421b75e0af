/*
 * Gives a page-sequence's page size and its five region rectangles. find_page_master looks the
 * name up in the tree's page-master index when the tree has one; otherwise it scans the
 * layout-master-sets under node 0. geometry_of_master reads the master's page size and margins and
 * its regions' extents and margins, then derives each rectangle. resolve_page_master puts both
 * together and can keep each master's result in a memo tied to one default page size.
 */
#include "layout/page/page_master.hpp"

#include <optional>

#include "layout/support/fo_access.hpp"
#include "layout/support/property_reads.hpp"

namespace korvo {

std::optional<NodeId> find_page_master(const FoTree& tree, std::string_view reference) {
    // A tree without node 0 has no masters at all.
    if (!fo::exists(tree, 0)) return std::nullopt;
    // When the index exists it alone decides; a name it lacks gives nothing, and no scan follows.
    if (tree.page_masters) {
        const auto found = tree.page_masters->find(reference);
        if (found == tree.page_masters->end()) return std::nullopt;
        return found->second;
    }
    // Only direct children of node 0 that are layout-master-sets are searched, and only their
    // direct children. The first match wins.
    for (auto set = fo::first_child(tree, 0); set; set = fo::next_sibling(tree, *set)) {
        if (fo::kind(tree, *set) != ElementKind::LayoutMasterSet) continue;
        for (auto m = fo::first_child(tree, *set); m; m = fo::next_sibling(tree, *m)) {
            if (fo::kind(tree, *m) != ElementKind::SimplePageMaster) continue;
            const auto* f = fo::fields<MasterNameFields>(tree, *m);
            // A master without MasterNameFields never matches.
            if (f && f->master_name == reference) return *m;
        }
    }
    return std::nullopt;
}

namespace {

PageGeometry geometry_of_master(Length default_width, Length default_height, const FoTree& tree,
                                std::optional<NodeId> master) {
    PageGeometry g;
    if (!master) {
        g.page_width = default_width;
        g.page_height = default_height;
        g.body = {kInch, kInch, length_sub(default_width, 2 * kInch), length_sub(default_height, 2 * kInch)};
        return g;
    }

    const PropertyList* props = fo::properties(tree, *master);
    // Missing page properties fall back to the default size and 1 in margins; region properties
    // fall back to 0.
    const Length w = length_or(props, PropertyId::PageWidth, default_width);
    const Length h = length_or(props, PropertyId::PageHeight, default_height);
    const Length m_top = length_or(props, PropertyId::MarginTop, kInch);
    const Length m_bottom = length_or(props, PropertyId::MarginBottom, kInch);
    const Length m_left = length_or(props, PropertyId::MarginLeft, kInch);
    const Length m_right = length_or(props, PropertyId::MarginRight, kInch);

    Length b_top = 0, b_bottom = 0, b_left = 0, b_right = 0;
    Length e_before = 0, e_after = 0, e_start = 0, e_end = 0;
    // A second region child of the same kind overwrites what the first set.
    for (auto c = fo::first_child(tree, *master); c; c = fo::next_sibling(tree, *c)) {
        const PropertyList* rp = fo::properties(tree, *c);
        switch (fo::kind(tree, *c)) {
            case ElementKind::RegionBody:
                b_top = length_or(rp, PropertyId::MarginTop, 0);
                b_bottom = length_or(rp, PropertyId::MarginBottom, 0);
                b_left = length_or(rp, PropertyId::MarginLeft, 0);
                b_right = length_or(rp, PropertyId::MarginRight, 0);
                break;
            case ElementKind::RegionBefore: e_before = length_or(rp, PropertyId::Extent, 0); break;
            case ElementKind::RegionAfter: e_after = length_or(rp, PropertyId::Extent, 0); break;
            case ElementKind::RegionStart: e_start = length_or(rp, PropertyId::Extent, 0); break;
            case ElementKind::RegionEnd: e_end = length_or(rp, PropertyId::Extent, 0); break;
            default: break;
        }
    }

    // Every sum wraps like 32-bit two's complement; negative sizes stay.
    const Length inner_width = length_sub(length_sub(w, m_right), m_left);
    // The start and end regions sit between the before and after regions.
    const Length side_top = length_add(m_top, e_before);
    const Length side_height = length_sub(length_sub(length_sub(length_sub(h, m_bottom), m_top), e_after), e_before);

    g.page_width = w;
    g.page_height = h;
    g.before = {m_left, m_top, inner_width, e_before};
    g.after = {m_left, length_sub(length_sub(h, m_bottom), e_after), inner_width, e_after};
    g.start = {m_left, side_top, e_start, side_height};
    g.end = {length_sub(length_sub(w, m_right), e_end), side_top, e_end, side_height};
    // Example: a 1000 × 1000 page with margins of 50 and before and after extents of 100, no start
    // or end extent and no body margins, gives inner_width 900, side_top 150 and side_height 700.
    // Before is {50, 50, 900, 100}, after is {50, 850, 900, 100} and body is {50, 150, 900, 700}.
    g.body = {length_add(length_add(m_left, e_start), b_left), length_add(side_top, b_top),
              length_sub(length_sub(length_sub(length_sub(inner_width, b_right), b_left), e_end), e_start),
              length_sub(length_sub(side_height, b_bottom), b_top)};
    return g;
}

}  // namespace

PageGeometry resolve_page_master(Length default_width, Length default_height, const FoTree& tree,
                                 std::string_view master_reference, PageGeometryMemo* memo) {
    const std::optional<NodeId> master = find_page_master(tree, master_reference);
    // Without a memo or a master the geometry is computed each time and nothing is stored.
    if (!memo || !master) return geometry_of_master(default_width, default_height, tree, master);
    // Stored entries hold only for the default size they were made with, so a new default size
    // drops them all.
    if (memo->default_width != default_width || memo->default_height != default_height) {
        memo->by_master.clear();
        memo->default_width = default_width;
        memo->default_height = default_height;
    }
    // try_emplace adds an empty entry on first sight. The geometry is computed then, and later
    // calls return the stored copy.
    auto [it, fresh] = memo->by_master.try_emplace(*master);
    if (fresh) it->second = geometry_of_master(default_width, default_height, tree, master);
    return it->second;
}

}  // namespace korvo
