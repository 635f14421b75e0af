/*
 * Writes the outline tree as numbered objects without recursion. walk_levels pops one level at a
 * time from an explicit stack and hands it its first object number and its first visit index.
 * write_outline_items walks the tree twice: once to record where each item's children are
 * numbered, and once to write every item with its links. write_outline_root assumes the top level
 * starts at number + 1, so the items must be written with next set just past the root.
 */
#include "render/pdf/outlines.hpp"

#include <cstddef>
#include <vector>

#include "render/pdf/output.hpp"

namespace korvo {
namespace {

// Marks the top level, which has no holding item whose first_child entry needs filling.
constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

// One level of items waiting to be numbered or written.
struct Level {
    std::span<const PdfOutlineItem> items;
    std::uint64_t parent;
    std::size_t parent_visit;  // visit index of the item holding the level
};

// Walks the levels in writing order. `visit(level, first_number, first_visit)`
// is called once per level; item i of the level is number first_number + i and
// visit first_visit + i.
template <class Visit>
void walk_levels(std::span<const PdfOutlineItem> top, std::uint64_t first, std::uint64_t parent,
                 Visit&& visit) {
    std::vector<Level> stack;
    stack.push_back({top, parent, kNoItem});
    std::uint64_t next = first;
    std::size_t visits = 0;
    while (!stack.empty()) {
        Level level = stack.back();
        stack.pop_back();
        visit(level, next, visits);
        const std::uint64_t m = next;
        const std::size_t v = visits;
        // Numbers and visit indices advance together, so for every item the visit index equals its
        // object number minus first.
        next += level.items.size();
        visits += level.items.size();
        // Pushed last to first, so the first item's subtree is written first.
        for (std::size_t i = level.items.size(); i-- > 0;) {
            const auto& children = level.items[i].children;
            // Only items with children push a level. For example, A (with children A1 and A2) and
            // B, starting at 10, give A=10 and B=11, then A1=12 and A2=13.
            if (!children.empty()) stack.push_back({children, m + i, v + i});
        }
    }
}

}  // namespace

std::uint64_t count_outline_items(std::span<const PdfOutlineItem> items) {
    std::uint64_t count = 0;
    std::vector<std::span<const PdfOutlineItem>> stack{items};
    while (!stack.empty()) {
        auto level = stack.back();
        stack.pop_back();
        count += level.size();
        for (const auto& item : level)
            if (!item.children.empty()) stack.push_back(item.children);
    }
    return count;
}

void write_outline_root(PdfOutput& out, std::span<const PdfOutlineItem> items,
                        std::uint64_t number) {
    out.begin_object(number);
    out.put("<<\n/Type /Outlines\n");
    if (!items.empty()) {
        out.put("/First ").put_ref(number + 1).put("\n");
        out.put("/Last ").put_ref(number + items.size()).put("\n");
    }
    // The root's /Count counts the items at every depth.
    out.put("/Count ").put_uint(count_outline_items(items)).put("\n>>\n");
    out.end_object();
}

void write_outline_items(PdfOutput& out, std::span<const PdfOutlineItem> items,
                         std::uint64_t& next, std::uint64_t parent,
                         std::span<const std::uint64_t> page_numbers) {
    // First pass: the number of every item's first child, by visit index.
    std::vector<std::uint64_t> first_child(count_outline_items(items), 0);
    // Records, at the visit index of each holding item, the number where its children start; in
    // the example first_child[0] = 12.
    walk_levels(items, next, parent, [&](const Level& level, std::uint64_t m, std::size_t) {
        if (level.parent_visit != kNoItem) first_child[level.parent_visit] = m;
    });

    walk_levels(items, next, parent, [&](const Level& level, std::uint64_t m, std::size_t v) {
        const std::size_t c = level.items.size();
        for (std::size_t i = 0; i < c; ++i) {
            const PdfOutlineItem& item = level.items[i];
            const std::uint64_t number = m + i;
            out.begin_object(number);
            out.put("<<\n/Title ").put_text_string(item.title).put("\n");
            out.put("/Parent ").put_ref(level.parent).put("\n");
            if (i > 0) out.put("/Prev ").put_ref(number - 1).put("\n");
            if (i + 1 < c) out.put("/Next ").put_ref(number + 1).put("\n");
            // A missing or out-of-range page leaves the item without /Dest rather than failing.
            if (item.page && *item.page < page_numbers.size())
                out.put("/Dest [").put_ref(page_numbers[*item.page]).put(" /XYZ 0 792 0]\n");
            if (!item.children.empty()) {
                const std::uint64_t f = first_child[v + i];
                out.put("/First ").put_ref(f).put("\n");
                // Children are numbered consecutively, so in the example A's /Last is 12 + 2 - 1 =
                // 13.
                out.put("/Last ").put_ref(f + item.children.size() - 1).put("\n");
                out.put("/Count ").put_uint(item.children.size()).put("\n");
            }
            out.put(">>\n");
            out.end_object();
        }
    });
    // Every item took exactly one number, so next moves past them all: 10 + 4 = 14 in the example.
    next += first_child.size();
}

}  // namespace korvo
