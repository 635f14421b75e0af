// Layout of large tables and lists outside every page-sequence: the time
// should follow the number of cells and items, not rows × columns. Prints
// one line per document: its size, the best of three layout times in
// milliseconds and microseconds per cell or item.
#include <cstdio>
#include <string>

#include "core/tree/reader.hpp"
#include "layout_timing.hpp"
#include "types/number_format.hpp"

using namespace korvo;

namespace {

const char* const kRoot = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">";

// `rows` rows of 10 cells, every fourth cell spanning two columns and two rows.
std::string dense_table(int rows) {
    std::string d = kRoot;
    d += "<fo:table>";
    for (int c = 0; c < 10; ++c) d += "<fo:table-column column-width=\"40pt\"/>";
    d += "<fo:table-body>";
    for (int r = 0; r < rows; ++r) {
        d += "<fo:table-row>";
        for (int c = 0; c < 10; ++c) {
            d += c % 4 == 0 ? "<fo:table-cell number-columns-spanned=\"2\" number-rows-spanned=\"2\">"
                            : "<fo:table-cell>";
            d += "<fo:block>cell</fo:block></fo:table-cell>";
        }
        d += "</fo:table-row>";
    }
    d += "</fo:table-body></fo:table></fo:root>";
    return d;
}

// `size` columns and `size` rows with one cell a row; the first covers the
// first column of every row.
std::string sparse_table(int size) {
    std::string d = kRoot;
    d += "<fo:table>";
    for (int c = 0; c < size; ++c) d += "<fo:table-column column-width=\"1pt\"/>";
    d += "<fo:table-body><fo:table-row><fo:table-cell number-rows-spanned=\"";
    append_int(d, size);
    d += "\"/></fo:table-row>";
    for (int r = 1; r < size; ++r) d += "<fo:table-row><fo:table-cell number-columns-spanned=\"3\"/></fo:table-row>";
    d += "</fo:table-body></fo:table></fo:root>";
    return d;
}

std::string list(int items) {
    std::string d = kRoot;
    d += "<fo:list-block>";
    for (int i = 0; i < items; ++i) {
        d += "<fo:list-item><fo:list-item-label><fo:block>*</fo:block></fo:list-item-label>"
             "<fo:list-item-body><fo:block>item</fo:block></fo:list-item-body></fo:list-item>";
    }
    d += "</fo:list-block></fo:root>";
    return d;
}

bool run(const char* name, int count, const char* unit, const std::string& doc) {
    auto tree = parse_fo_document(doc);
    if (!tree) {
        std::fputs(fmt_conversion_error(tree.error()).c_str(), stderr);
        return false;
    }
    const LayoutEngine engine = new_layout_engine();
    const auto t = bench::time_layout(engine, *tree);
    if (!t) return false;
    std::string line = name;
    line += ' ';
    append_int(line, count);
    line += ' ';
    line += unit;
    line += ": ";
    append_fixed(line, t->best_ms, 1);
    line += " ms, ";
    append_fixed(line, t->best_ms * 1000.0 / count, 3);
    line += " us each, ";
    append_uint(line, t->areas);
    line += " areas\n";
    std::fputs(line.c_str(), stdout);
    return true;
}

}  // namespace

int main() {
    for (int rows : {1000, 10000, 50000}) {
        if (!run("dense table", rows * 10, "cells", dense_table(rows))) return 1;
    }
    for (int size : {5000, 25000}) {
        if (!run("sparse table (columns = rows)", size, "cells", sparse_table(size))) return 1;
    }
    for (int items : {10000, 100000}) {
        if (!run("list", items, "items", list(items))) return 1;
    }
    return 0;
}
