#include "render/pdf/model.hpp"

namespace korvo {

PdfOutlineItem::~PdfOutlineItem() {
    if (children.empty()) return;
    std::vector<PdfOutlineItem> pending = std::move(children);
    while (!pending.empty()) {
        PdfOutlineItem item = std::move(pending.back());
        pending.pop_back();
        for (PdfOutlineItem& child : item.children) pending.push_back(std::move(child));
        // The moved-from children hold no children of their own any more.
        item.children.clear();
    }
}

}  // namespace korvo
