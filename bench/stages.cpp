// The conversion of one XSL-FO file split into its stages: reading and
// layout (one stage, as a conversion lays the document out while reading
// it; with --whole, the whole tree read first and then laid out), the PDF
// rendering (pages drawn as the file is written, as the conversion does;
// pdf-parts: the document builder and the writer one after the other), the
// SVG and the text writer. Prints each stage's time, heap allocation calls
// and page faults during it, and the process's resident and peak memory
// after it, so a profile can be pinned on a stage.
// Usage: bench_stages FILE [pdf|pdf-parts|svg|text|read] [--whole]
// (one output per process, so that the peak belongs to that conversion).
// The release of the area tree and the tree is the last stage; a total line
// follows.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "alloc_counter.hpp"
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

// Minor and major page faults of this process so far.
std::size_t page_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_minflt) + static_cast<std::size_t>(usage.ru_majflt);
}

struct Counters {
    Clock::time_point time;
    std::size_t allocations = 0;
    std::size_t faults = 0;

    static Counters now() { return {Clock::now(), bench::allocation_calls(), page_faults()}; }
};

// What the stages cost, the printing between them left out.
struct Totals {
    double ms = 0;
    std::size_t allocations = 0;
    std::size_t faults = 0;
};

Counters mark;
Totals totals;
// The kernel refreshes the peak lazily, so a later reading can be lower.
long peak_kb = 0;

void append_right(std::string& line, std::string_view field, std::size_t width) {
    if (field.size() < width) line.append(width - field.size(), ' ');
    line += field;
}

std::string mib(long kb) {
    std::string s;
    append_fixed(s, static_cast<double>(kb) / 1024.0, 1);
    return s;
}

void print_line(std::string_view stage, double ms, std::size_t allocations, std::size_t faults,
                std::string_view rest) {
    std::string line(stage);
    line.resize(std::max<std::size_t>(line.size(), 11), ' ');
    std::string num;
    append_fixed(num, ms, 1);
    append_right(line, num, 9);
    line += " ms  allocs ";
    num.clear();
    append_uint(num, allocations);
    append_right(line, num, 9);
    line += "  faults ";
    num.clear();
    append_uint(num, faults);
    append_right(line, num, 7);
    line += "  ";
    line += rest;
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

void report(std::string_view stage, std::size_t count, std::string_view unit) {
    const Counters end = Counters::now();
    const double ms = std::chrono::duration<double, std::milli>(end.time - mark.time).count();
    const std::size_t allocations = end.allocations - mark.allocations;
    const std::size_t faults = end.faults - mark.faults;
    totals.ms += ms;
    totals.allocations += allocations;
    totals.faults += faults;

    const long rss_kb = status_kb("VmRSS");
    peak_kb = std::max({peak_kb, rss_kb, status_kb("VmHWM")});
    std::string rest = "rss " + mib(rss_kb) + " MiB  peak " + mib(peak_kb) + " MiB  malloc in use ";
    const struct mallinfo2 m = mallinfo2();
    append_fixed(rest, static_cast<double>(m.uordblks) / 1048576.0, 1);
    rest += " + mapped ";
    append_fixed(rest, static_cast<double>(m.hblkhd) / 1048576.0, 1);
    rest += " MiB  ";
    append_uint(rest, count);
    rest += ' ';
    rest += unit;
    print_line(stage, ms, allocations, faults, rest);
    mark = Counters::now();
}

void report_total() {
    print_line("total", totals.ms, totals.allocations, totals.faults,
               "peak " + mib(peak_kb) + " MiB");
}

int failed(const ConversionError& e) {
    std::fputs((fmt_conversion_error(e) + "\n").c_str(), stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_stages FILE [pdf|pdf-parts|svg|text|read] [--whole]\n", stderr);
        return 2;
    }
    const std::string_view format = argc > 2 ? argv[2] : "pdf";
    const bool whole = argc > 3 && std::string_view(argv[3]) == "--whole";
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fputs(("allocs: calls of " + std::string(bench::counted_allocators()) +
                "; faults: minor and major page faults; each during the stage\n")
                   .c_str(),
               stdout);
    mark = Counters::now();
    report("input", text.size(), "bytes");

    const LayoutEngine engine = new_layout_engine();
    Result<FoTree> tree = FoTree{};
    Result<AreaTree> areas = AreaTree{};
    if (whole || format == "read") {
        tree = parse_fo_document(text);
        if (!tree) return failed(tree.error());
        report("read", tree->nodes.size(), "nodes");
        if (format == "read") {
            tree = FoTree{};
            report("release", 0, "");
            report_total();
            return 0;
        }
        areas = layout(engine, *tree);
        if (!areas) return failed(areas.error());
        report("layout", areas->size(), "areas");
    } else {
        StreamingLayout sink(engine, text.size());
        tree = parse_fo_document(text, sink);
        if (!tree) return failed(tree.error());
        areas = sink.finish(*tree);
        if (!areas) return failed(areas.error());
        report("read+layout", areas->size(), "areas");
    }

    if (format == "svg") {
        auto svg = render_svg(*areas);
        if (!svg) return failed(svg.error());
        report("svg", svg->size(), "bytes");
    } else if (format == "text") {
        const std::string out = render_text(*areas);
        report("text", out.size(), "bytes");
    } else if (format == "pdf-parts") {
        auto doc = build_pdf_document(*areas, PdfRenderConfig{});
        if (!doc) return failed(doc.error());
        report("pdf build", doc->pages.size(), "pages");
        auto pdf = write_pdf(*doc);
        if (!pdf) return failed(pdf.error());
        report("pdf write", pdf->size(), "bytes");
    } else {
        auto pdf = render_pdf(*areas);
        if (!pdf) return failed(pdf.error());
        report("pdf", pdf->size(), "bytes");
    }
    const std::size_t count = areas->size() + tree->nodes.size();
    areas = AreaTree{};
    tree = FoTree{};
    report("release", count, "areas and nodes");
    report_total();
    return 0;
}
