#pragma once
// No conversion makes outlines: write_pdf writes them for a document with `outlines`, which only tests set.
// The document outline (bookmarks): the outline root and one object per item.
#include <cstdint>
#include <span>

#include "render/pdf/model.hpp"

namespace korvo {

class PdfOutput;

// Items at all depths.
std::uint64_t count_outline_items(std::span<const PdfOutlineItem> items);

// The outline root as object `number`: "/First" and "/Last" of the top level
// (numbered from number + 1) and the count of all items.
void write_outline_root(PdfOutput& out, std::span<const PdfOutlineItem> items,
                        std::uint64_t number);

// The items, level by level within each subtree: a level's items take
// consecutive numbers from `next`, then the subtree of its first item
// follows, then that of its second, and so on. `next` ends past the last
// item. `parent` is the object holding the top level; `page_numbers` are the
// page objects in page order. Walks with an explicit stack, so any depth is
// written.
void write_outline_items(PdfOutput& out, std::span<const PdfOutlineItem> items,
                         std::uint64_t& next, std::uint64_t parent,
                         std::span<const std::uint64_t> page_numbers);

}  // namespace korvo
