#include "layout/area/area_tree.hpp"

#include <stdexcept>

#include "core/memory/bulk_memory.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

std::unexpected<ConversionError> missing(const char* prefix, AreaId id) {
    std::string message = prefix;
    append_uint(message, id);
    message += " does not exist";
    return fail_other(std::move(message));
}

// Only a builder that breaks the tree's invariants gets this: a chain that
// would loop or leave the vector. It keeps renderers from walking forever.
std::unexpected<ConversionError> broken_chain(AreaId parent, AreaId child) {
    std::string message = "Area ";
    append_uint(message, child);
    message += " cannot be appended to area ";
    append_uint(message, parent);
    return fail_other(std::move(message));
}

}  // namespace

AreaTree::AreaTree() {
    // Entry 0 of each table is what a new area has.
    styles_.intern(Traits{});
    facts_.intern(BlockFacts{});
}

AreaContent AreaTree::image_content(std::vector<std::uint8_t> bytes) {
    images_.push_back(std::move(bytes));
    const std::vector<std::uint8_t>& held = images_.back();
    // Moving the table's vectors keeps their buffers where they are.
    return {AreaContent::Kind::Image, reinterpret_cast<const char*>(held.data()), held.size()};
}

AreaId push_area(AreaTree& tree, const Area& area) {
    std::vector<Area>& areas = tree.areas;
    // The largest id is the link that stands for none.
    if (areas.size() >= AreaLink::kNone) throw std::length_error("too many areas");
    if (areas.size() == areas.capacity()) {
        // Doubling as push_back would, but into a buffer that is prepared
        // before the areas move over.
        std::vector<Area> bigger;
        bigger.reserve(areas.empty() ? 16 : 2 * areas.capacity());
        advise_bulk(bigger.data(), bigger.capacity() * sizeof(Area));
        if (bigger.capacity() * sizeof(Area) >= kBulkMinimum) populate_bulk(bigger.data(), areas.size() * sizeof(Area));
        bigger.insert(bigger.end(), areas.begin(), areas.end());
        areas.swap(bigger);
    }
    const std::size_t before = areas.size() * sizeof(Area);
    grow_bulk(areas.data(), areas.capacity() * sizeof(Area), before, before + sizeof(Area));
    areas.push_back(area);
    return static_cast<AreaId>(areas.size() - 1);
}

Result<void> append_area_child(AreaTree& tree, AreaId parent, AreaId child) {
    const std::size_t count = tree.areas.size();
    if (child >= count) return missing("Child area ", child);
    if (parent >= count) return missing("Parent area ", parent);

    Area& p = tree.areas[parent];
    AreaLink tail = p.first_child;
    if (p.last_child && tree.areas[*p.last_child].parent == parent) tail = p.last_child;
    if (tail) {
        // Usually no step: the remembered last child ends the chain.
        std::size_t steps = 0;
        while (tree.areas[*tail].next_sibling) {
            AreaId next = *tree.areas[*tail].next_sibling;
            if (next >= count || ++steps > count) return broken_chain(parent, child);
            tail = next;
        }
        // A child that already heads a chain through the tail would close a loop.
        AreaId probe = child;
        steps = 0;
        while (true) {
            if (probe == *tail) return broken_chain(parent, child);
            const AreaLink next = tree.areas[probe].next_sibling;
            if (!next) break;
            if (*next >= count || ++steps > count) return broken_chain(parent, child);
            probe = *next;
        }
    }

    tree.areas[child].parent = parent;
    if (tail) {
        tree.areas[*tail].next_sibling = child;
    } else {
        p.first_child = child;
    }
    p.last_child = child;
    return {};
}

Result<AreaId> push_child_area(AreaTree& tree, std::optional<AreaId> parent, const Area& area) {
    const AreaId id = push_area(tree, area);
    if (!parent) return id;
    if (auto linked = append_area_child(tree, *parent, id); !linked) return std::unexpected(std::move(linked.error()));
    return id;
}

std::vector<AreaId> area_children(const AreaTree& tree, AreaId id) {
    std::vector<AreaId> out;
    if (id >= tree.areas.size()) return out;
    for (AreaLink c = tree.areas[id].first_child; c && *c < tree.areas.size(); c = tree.areas[*c].next_sibling) {
        if (out.size() >= tree.areas.size()) break;  // a looping chain
        out.push_back(*c);
    }
    return out;
}

}  // namespace korvo
