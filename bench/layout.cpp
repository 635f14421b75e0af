// Layout of one flow of many blocks: the time should grow linearly with the
// number of blocks. Prints one line per size: blocks, the first (cold) and
// the best of three layout times in milliseconds, and microseconds per block
// of the first. The first run pays for fresh memory from the system, as a
// conversion does; later runs of the smaller sizes may reuse freed memory.
#include <cstdio>
#include <string>

#include "core/tree/reader.hpp"
#include "layout_timing.hpp"
#include "types/number_format.hpp"

using namespace korvo;

namespace {

std::string document(int blocks) {
    std::string d =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:layout-master-set>"
        "<fo:simple-page-master master-name=\"a4\" page-width=\"210mm\" page-height=\"297mm\" margin=\"2cm\">"
        "<fo:region-body/></fo:simple-page-master></fo:layout-master-set>"
        "<fo:page-sequence master-reference=\"a4\"><fo:flow flow-name=\"xsl-region-body\" font-size=\"10pt\">";
    for (int i = 0; i < blocks; ++i) {
        d += "<fo:block space-before=\"2pt\" text-indent=\"6pt\">Paragraph <fo:inline color=\"red\">";
        append_int(d, i);
        d += "</fo:inline> of the flow.</fo:block>";
    }
    d += "</fo:flow></fo:page-sequence></fo:root>";
    return d;
}

}  // namespace

int main() {
    const LayoutEngine engine = new_layout_engine();
    for (int blocks : {10000, 50000, 100000}) {
        auto tree = parse_fo_document(document(blocks));
        if (!tree) {
            std::fputs(fmt_conversion_error(tree.error()).c_str(), stderr);
            return 1;
        }
        const auto t = bench::time_layout(engine, *tree);
        if (!t) return 1;
        std::string line = "layout ";
        append_int(line, blocks);
        line += " blocks: first ";
        append_fixed(line, t->first_ms, 1);
        line += " ms (";
        append_fixed(line, t->first_ms * 1000.0 / blocks, 3);
        line += " us per block), best ";
        append_fixed(line, t->best_ms, 1);
        line += " ms, ";
        append_uint(line, t->areas);
        line += " areas\n";
        std::fputs(line.c_str(), stdout);
    }
    return 0;
}
