// Reading speed and memory: a generated report of 2,000 page-sequences with
// 20 blocks each (inlines, links, attributes), about 20 MB, read by the XML
// tokenizer alone and by parse_fo_document.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "alloc_counter.hpp"
#include "core/tree/reader.hpp"
#include "core/xml/parser.hpp"
#include "types/number_format.hpp"

namespace {

using korvo::append_int;

// Builds the benchmark document as one string: an fo:root with a single A4 page master, then
// `sequences` page-sequences, each with a header block and `blocks` body blocks. The reserve of 21
// MiB covers the default 2000 × 20 report; larger counts simply let the string grow.
std::string make_report(int sequences, int blocks) {
    std::string d;
    d.reserve(21u << 20);
    d += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xml:lang=\"en\">\n"
         "  <fo:layout-master-set>\n"
         "    <fo:simple-page-master master-name=\"A4\" page-width=\"210mm\" page-height=\"297mm\" "
         "margin=\"20mm\">\n"
         "      <fo:region-body margin-top=\"15mm\" column-count=\"1\"/>\n"
         "      <fo:region-before extent=\"10mm\"/>\n"
         "    </fo:simple-page-master>\n"
         "  </fo:layout-master-set>\n";
    // Each sequence gets the id "ps<s>", and its header carries a numeric character reference, so
    // the reader must resolve entities.
    for (int s = 0; s < sequences; ++s) {
        d += "  <fo:page-sequence master-reference=\"A4\" id=\"ps";
        append_int(d, s);
        d += "\" format=\"1\">\n"
             "    <fo:static-content flow-name=\"xsl-region-before\">\n"
             "      <fo:block font-size=\"8pt\" text-align=\"end\">Quarterly report &#8212; section ";
        append_int(d, s);
        d += "</fo:block>\n"
             "    </fo:static-content>\n"
             "    <fo:flow flow-name=\"xsl-region-body\">\n";
        for (int b = 0; b < blocks; ++b) {
            // Block ids combine sequence and block, for example "s12b3", so every id in the
            // document is distinct.
            d += "<fo:block id=\"s";
            append_int(d, s);
            d += "b";
            append_int(d, b);
            d += "\" font-family=\"Helvetica\" font-size=\"10pt\" line-height=\"14pt\" space-after=\"4pt\" "
                 "text-align=\"justify\">\n"
                 "  Revenue grew steadily over the period under review, while "
                 "costs &amp; overheads stayed within budget.\n"
                 "  <fo:inline font-weight=\"bold\" color=\"#333333\">Net result: ";
            // Gives each block its own number, for example s = 2, b = 3 gives 1017, so the text
            // differs between blocks.
            append_int(d, 1000 + s * 7 + b);
            d += " thousand</fo:inline>, see\n"
                 "  <fo:basic-link internal-destination=\"ps";
            // Links each block to the next sequence, wrapping the last one to "ps0". With 3
            // sequences, s = 2 links to ps0. The loop never runs when sequences is 0, so the
            // modulo never divides by zero.
            append_int(d, (s + 1) % sequences);
            d += "\" color=\"blue\">the next section</fo:basic-link> and page\n"
                 "  <fo:page-number-citation ref-id=\"ps";
            append_int(d, s);
            // The &lt; and &gt; entities, like &amp; above, give the unescaping step real work in
            // text content.
            d += "\"/> for details &lt;draft&gt;.\n"
                 "</fo:block>\n";
        }
        d += "    </fo:flow>\n"
             "  </fo:page-sequence>\n";
    }
    d += "</fo:root>\n";
    return d;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Results of one measured case over all repetitions.
struct Run {
    double first_seconds = 0;  // the first run: every page of its memory is fresh
    // Starts huge so the first repetition's time always becomes the best.
    double best_seconds = 1e30;
    std::size_t peak_extra = 0;  // heap bytes above what was live before
    // Taken from the last repetition; every repetition builds the same result.
    std::size_t count = 0;
};

// `body` returns what it built; its release is not timed.
template <class F>
Run measure(int repeats, F&& body) {
    Run run;
    for (int i = 0; i < repeats; ++i) {
        // The live bytes are read before the peak is reset, so peak minus live is what this
        // repetition alone added on top of the heap already in use.
        const std::size_t before = korvo::bench::live_heap_bytes();
        korvo::bench::reset_heap_peak();
        const auto t0 = std::chrono::steady_clock::now();
        // `built` is a pair whose first member is the count; it is destroyed at the end of the
        // iteration, after the clock has stopped.
        auto built = body();
        const double seconds = seconds_since(t0);
        run.peak_extra = std::max(run.peak_extra, korvo::bench::peak_heap_bytes() - before);
        if (i == 0) run.first_seconds = seconds;
        run.best_seconds = std::min(run.best_seconds, seconds);
        run.count = built.first;
    }
    return run;
}

// Throughput is document megabytes over seconds, for both the best and the first run; the heap
// figure is also shown as a multiple of the document size.
void report(const char* name, const Run& r, std::size_t doc_size, const char* unit) {
    const double mb = static_cast<double>(doc_size) / 1e6;
    std::printf("%-24s %7.1f MB/s (first run %6.1f MB/s)  peak heap %6.1f MB = %.2fx the document  %zu %s\n",
                name, mb / r.best_seconds, mb / r.first_seconds, static_cast<double>(r.peak_extra) / 1e6,
                static_cast<double>(r.peak_extra) / static_cast<double>(doc_size), r.count, unit);
}

}  // namespace

int main(int argc, char** argv) {
    // Repetitions come from the first argument, 5 by default; atoi gives 0 for text that is not a
    // number, and the max raises that to 1.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string doc = make_report(2000, 20);
    std::printf("document: %.2f MB\n", static_cast<double>(doc.size()) / 1e6);

    const Run tokens = measure(repeats, [&] {
        korvo::xml::Parser parser(doc);
        std::size_t events = 0;
        for (;;) {
            auto ev = parser.next();
            // Stops on a failed event as well as at end of input; a failure is not reported, and
            // the events counted so far stand.
            if (!ev || ev->kind == korvo::xml::EventKind::EndOfInput) break;
            ++events;
        }
        // The second member is a dummy, since the tokenizer leaves nothing to release.
        return std::pair{events, 0};
    });
    report("tokenizer", tokens, doc.size(), "events");

    const Run with_attributes = measure(repeats, [&] {
        korvo::xml::Parser parser(doc);
        std::size_t attributes = 0;
        std::string value;
        for (;;) {
            auto ev = parser.next();
            if (!ev || ev->kind == korvo::xml::EventKind::EndOfInput) break;
            if (ev->kind != korvo::xml::EventKind::StartTag) continue;
            // Attributes are read only for start tags, through the reader the parser hands out for
            // the current tag.
            korvo::xml::AttributeReader reader = parser.attributes();
            for (;;) {
                auto a = reader.next();
                // Ends on a failed read or on the empty result that marks the last attribute.
                if (!a || !*a) break;
                // The same string is reused so its capacity carries over and unescaping seldom
                // allocates.
                value.clear();
                (void)korvo::xml::append_unescaped((*a)->raw_value, value);
                ++attributes;
            }
        }
        return std::pair{attributes, 0};
    });
    report("tokenizer + attributes", with_attributes, doc.size(), "attributes");

    const Run tree = measure(repeats, [&] {
        korvo::Result<korvo::FoTree> t = korvo::parse_fo_document(doc);
        if (!t) {
            std::printf("error: %s\n", korvo::fmt_conversion_error(t.error()).c_str());
            std::exit(1);
        }
        const std::size_t nodes = t->nodes.size();
        // The tree is moved into the result, so its release falls outside the timed part.
        return std::pair{nodes, std::move(*t)};
    });
    report("parse_fo_document", tree, doc.size(), "nodes");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, hence the division by 1e3 for MB.
    std::printf("process peak resident: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1e3);
    // What fresh memory costs on this machine: the first write to as many
    // bytes as the tree's peak takes (page faults and zeroing).
    {
        // Sized to the tree's peak, so the cost compares with what the first parse_fo_document run
        // paid for fresh pages.
        const std::size_t n = tree.peak_extra;
        const auto t0 = std::chrono::steady_clock::now();
        char* p = static_cast<char*>(std::malloc(n));
        // One write per 4096-byte page is enough to fault each page in.
        for (std::size_t i = 0; i < n; i += 4096) p[i] = 1;
        const double s = seconds_since(t0);
        std::printf("first touch of %.1f MB of fresh memory: %.3f s (the first run above pays it)\n",
                    static_cast<double>(n) / 1e6, s);
        std::free(p);
    }

    return 0;
}
