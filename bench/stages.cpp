// The conversion of one XSL-FO file split into its stages: reading, layout,
// the PDF builder and writer, the SVG and the text writer. Prints each
// stage's time and the process's resident and peak memory after it, so a
// profile can be pinned on a stage. Usage: bench_stages FILE [pdf|svg|text|read]
// (one output per process, so that the peak belongs to that conversion).
// The last line is the release of the area tree and the tree.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/tree/reader.hpp"
#include "layout/dispatch/layout.hpp"
#include "render/pdf/builder.hpp"
#include "render/pdf/writer.hpp"
#include "render/svg/svg_writer.hpp"
#include "render/text/text_writer.hpp"
#include "types/number_format.hpp"

using namespace korvo;
using Clock = std::chrono::steady_clock;

namespace {

// "VmRSS" or "VmHWM" of this process, in kB.
long status_kb(std::string_view field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(field)) {
            long kb = 0;
            for (char c : line) {
                if (c >= '0' && c <= '9') kb = kb * 10 + (c - '0');
            }
            return kb;
        }
    }
    return 0;
}

Clock::time_point mark;

void report(std::string_view stage, std::size_t count, std::string_view unit) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - mark).count();
    std::string line(stage);
    line.resize(14, ' ');
    append_fixed(line, ms, 1);
    line += " ms  rss ";
    append_fixed(line, static_cast<double>(status_kb("VmRSS")) / 1024.0, 1);
    line += " MiB  peak ";
    append_fixed(line, static_cast<double>(status_kb("VmHWM")) / 1024.0, 1);
    line += " MiB  malloc in use ";
    const struct mallinfo2 m = mallinfo2();
    append_fixed(line, static_cast<double>(m.uordblks) / 1048576.0, 1);
    line += " + mapped ";
    append_fixed(line, static_cast<double>(m.hblkhd) / 1048576.0, 1);
    line += " MiB  ";
    append_uint(line, count);
    line += ' ';
    line += unit;
    line += '\n';
    std::fputs(line.c_str(), stdout);
    mark = Clock::now();
}

int failed(const ConversionError& e) {
    std::fputs((fmt_conversion_error(e) + "\n").c_str(), stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_stages FILE [pdf|svg|text|read]\n", stderr);
        return 2;
    }
    const std::string_view format = argc > 2 ? argv[2] : "pdf";
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mark = Clock::now();
    report("input", text.size(), "bytes");

    auto tree = parse_fo_document(text);
    if (!tree) return failed(tree.error());
    report("read", tree->nodes.size(), "nodes");

    if (format == "read") {
        tree = FoTree{};
        report("release", 0, "");
        return 0;
    }

    const LayoutEngine engine = new_layout_engine();
    auto areas = layout(engine, *tree);
    if (!areas) return failed(areas.error());
    report("layout", areas->size(), "areas");

    if (format == "svg") {
        auto svg = render_svg(*areas);
        if (!svg) return failed(svg.error());
        report("svg", svg->size(), "bytes");
    } else if (format == "text") {
        const std::string out = render_text(*areas);
        report("text", out.size(), "bytes");
    } else {
        auto doc = build_pdf_document(*areas, PdfRenderConfig{});
        if (!doc) return failed(doc.error());
        report("pdf build", doc->pages.size(), "pages");
        auto pdf = write_pdf(*doc);
        if (!pdf) return failed(pdf.error());
        report("pdf write", pdf->size(), "bytes");
    }
    const std::size_t count = areas->size() + tree->nodes.size();
    areas = AreaTree{};
    tree = FoTree{};
    report("release", count, "areas and nodes");
    return 0;
}
