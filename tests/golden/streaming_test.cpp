// Laying a document out while it is read (what every conversion does) must
// give what laying out the whole tree gives: the same area tree, the same
// error, for every document. Compared by the canonical area-tree dump over
// the golden documents, the fuzz corpora and documents made to reach what
// reading element by element changes: masters read late, storage used
// again, node numbers in messages, errors after pages were laid out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/tree/reader.hpp"
#include "driver/driver.hpp"
#include "golden/area_dump.hpp"
#include "layout/dispatch/layout.hpp"
#include "layout/engine/layout_engine.hpp"
#include "support/fo_document_text.hpp"
#include "support/temp_folder.hpp"

namespace korvo::golden {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The same text format for both paths, so a streamed run and a whole run compare as plain strings.
std::string outcome(const Result<AreaTree>& areas) {
    return areas ? dump_area_tree(*areas) : "error: " + fmt_conversion_error(areas.error());
}

// What `run` gives, or "exception: " and the message of what it throws.
template <class Run>
auto guarded(Run run) -> decltype(run()) {
    // The lambda's `return {...}` builds Run's result from one string. For Streamed, that sets
    // only `outcome` and leaves the counts at zero.
    try {
        return run();
    } catch (const std::exception& e) {
        return {std::string("exception: ") + e.what()};
    }
}

std::string whole(const std::string& fo) {
    return guarded([&]() -> std::string {
        // The reference path: read the whole tree first, then lay it out in one call.
        auto tree = parse_fo_document(fo);
        if (!tree) return "error: " + fmt_conversion_error(tree.error());
        return outcome(layout(new_layout_engine(), *tree));
    });
}

struct Streamed {
    std::string outcome;
    std::size_t element_storage = 0;  // storages the reading made
    std::size_t tree_storage = 0;     // bytes all the tree's storage took
    // Node count of the tree as it stands after reading.
    std::size_t nodes = 0;
};

Streamed streamed(const std::string& fo) {
    return guarded([&]() -> Streamed {
        const LayoutEngine engine = new_layout_engine();
        // The sink receives elements as the parser finishes them and lays them out during the
        // read. It is given the document size.
        StreamingLayout sink(engine, fo.size());
        auto tree = parse_fo_document(fo, sink);
        // A read error skips finish, and its text matches what whole() prints for the same
        // failure.
        if (!tree) return {"error: " + fmt_conversion_error(tree.error())};
        // Sums what the tree's own storage reserved and what each element storage reserved. These
        // sums feed the reuse checks below.
        std::size_t storage = tree->storage.reserved();
        for (const auto& element : tree->element_storage) storage += element->reserved();
        // finish completes the layout from the tree as read. The counts are taken from the tree
        // when the Streamed value is built.
        return {outcome(sink.finish(*tree)), tree->element_storage.size(), storage, tree->nodes.size()};
    });
}

// Validation reads element by element too, laying nothing out.
void expect_same_validation(const std::string& name, const std::string& fo) {
    // The expected result comes from a full read: valid with the node count, or the read's error
    // text.
    const std::string expected = guarded([&]() -> std::string {
        auto tree = parse_fo_document(fo);
        return tree ? "valid, " + std::to_string(tree->nodes.size()) + " nodes"
                    : "error: " + fmt_conversion_error(tree.error());
    });
    const std::string got = guarded([&]() -> std::string {
        const ValidationOutcome v = validate(fo);
        // A validation failure without a message prints as a bare "error: ".
        return v.valid ? "valid, " + std::to_string(v.nodes) + " nodes" : "error: " + v.error.value_or("");
    });
    EXPECT_EQ(got, expected) << name;
}

void expect_same(const std::string& name, const std::string& fo) {
    const std::string expected = whole(fo);
    const std::string got = streamed(fo).outcome;
    if (got == expected) return;
    // The first line that differs says more than two dumps.
    std::istringstream a(expected), b(got);
    std::string la, lb;
    std::size_t line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << name << ": laid out while read, the areas differ from line " << line << "\n whole: " << la
                  << "\n read:  " << lb;
}

// fo: the prefix; x: the XSL-FO namespace.
std::string doc(const std::string& body) { return "<?xml version=\"1.0\"?>\n" + test::document(body); }

// A set with one master of the given name and width, a fixed 300 pt height, a body with a 20 pt
// top margin and a 15 pt region-before.
std::string masters(const std::string& name, const std::string& width) {
    return "<fo:layout-master-set><fo:simple-page-master master-name=\"" + name + "\" page-width=\"" + width +
           "\" page-height=\"300pt\" margin=\"10pt\"><fo:region-body margin-top=\"20pt\"/>"
           "<fo:region-before extent=\"15pt\"/></fo:simple-page-master></fo:layout-master-set>";
}

// A page-sequence with a header, ids, citations of other sequences and
// blocks whose styles repeat every few sequences.
std::string sequence(int n, const std::string& master, int blocks = 6) {
    // The sequence id is seqN, which the basic-links of other sequences target. The header cites
    // the page number and retrieves the "title" marker.
    std::string s = "<fo:page-sequence master-reference=\"" + master + "\" id=\"seq"s + std::to_string(n) +
                    "\"><fo:static-content flow-name=\"xsl-region-before\"><fo:block font-size=\"8pt\">"
                    "Header "s + std::to_string(n) + ", page <fo:page-number/> of section <fo:retrieve-marker "
                    "retrieve-class-name=\"title\"/></fo:block></fo:static-content><fo:flow "
                    "flow-name=\"xsl-region-body\">";
    for (int b = 0; b < blocks; ++b) {
        const std::string id = "b"s + std::to_string(n) + "-"s + std::to_string(b);
        // The style cycles with n + b. For n = 1 and b = 0 the case is 1, giving a font size of 9
        // + 1 % 3 = 10 pt.
        switch ((n + b) % 4) {
            case 0: s += "<fo:block id=\"" + id + "\">"; break;
            case 1: s += "<fo:block id=\"" + id + "\" font-size=\""s + std::to_string(9 + n % 3) + "pt\">"; break;
            case 2: s += "<fo:block id=\"" + id + "\" border=\"1pt solid #336699\" padding=\"2pt\">"; break;
            default: s += "<fo:block id=\"" + id + "\" font-weight=\"bold\" text-align=\"justify\">"; break;
        }
        // Only the first block sets the marker that the header retrieves.
        if (b == 0) s += "<fo:marker marker-class-name=\"title\">Section "s + std::to_string(n) + "</fo:marker>";
        // Cites b((7n + b) mod 9)-1. For n = 2 and b = 3 that is b8-1, which exists only if
        // sequence 8 is present. Citations may therefore point forward or at nothing. The link
        // targets seq((n + 3) mod 9).
        s += "Text of block "s + std::to_string(b) + " <fo:inline font-style=\"italic\">see</fo:inline> page "
             "<fo:page-number-citation ref-id=\"b"s + std::to_string((n * 7 + b) % 9) + "-1\"/> and <fo:basic-link "
             "internal-destination=\"seq"s + std::to_string((n + 3) % 9) + "\">there</fo:basic-link>.</fo:block>";
    }
    return s + "</fo:flow></fo:page-sequence>";
}

// Sequences numbered from `from` up to, but not including, `to`.
std::string sequences(int from, int to, const std::string& master) {
    std::string s;
    for (int n = from; n < to; ++n) s += sequence(n, master);
    return s;
}

struct Case {
    std::string name;
    std::string fo;
};

std::vector<Case> made_cases() {
    const std::string lms = masters("page", "400pt");
    std::string big;  // a page-sequence larger than a storage's first block
    big += "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\">";
    for (int b = 0; b < 1500; ++b) {
        big += "<fo:block space-before=\""s + std::to_string(b % 5) + "pt\" id=\"big"s + std::to_string(b) +
               "\">A longer block of text number "s + std::to_string(b) + " that takes a few lines.</fo:block>";
    }
    big += "</fo:flow></fo:page-sequence>";
    // 3000 nested inlines, each opening with text, then all closed at once.
    std::string deep = "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>";
    for (int d = 0; d < 3000; ++d) deep += "<fo:inline font-size=\""s + std::to_string(8 + d % 4) + "pt\">x";
    for (int d = 0; d < 3000; ++d) deep += "</fo:inline>";
    deep += "</fo:block></fo:flow></fo:page-sequence>";
    // A flow, table, list and float placed outside any page-sequence. The flow cites seq1,
    // wherever that sequence falls.
    const auto loose = [](int n) {
      return "<fo:flow flow-name=\"loose\"><fo:block id=\"loose"s + std::to_string(n) +
        "\">A flow outside every page-sequence, page "
        "<fo:page-number-citation ref-id=\"seq1\"/></fo:block></fo:flow>"
        "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>cell</fo:block></fo:table-cell>"
        "</fo:table-row></fo:table-body></fo:table><fo:list-block><fo:list-item><fo:list-item-label><fo:block>1"
        "</fo:block></fo:list-item-label><fo:list-item-body><fo:block>item</fo:block></fo:list-item-body>"
        "</fo:list-item></fo:list-block><fo:float float=\"left\"><fo:block>float</fo:block></fo:float>";
    };
    return {
        {"many sequences", doc(lms + sequences(0, 40, "page"))},
        {"masters read after the sequences that name them",
         doc(sequences(0, 3, "late") + masters("late", "250pt") + sequences(3, 6, "late"))},
        {"a master named only in a later set",
         doc(lms + sequences(0, 3, "page") + sequence(3, "late") + sequences(4, 8, "page") +
             masters("late", "250pt") + sequences(8, 10, "late"))},
        {"a master named nowhere", doc(lms + sequences(0, 3, "page") + sequence(3, "none") + sequences(4, 6, "page"))},
        {"two sets, the first name wins",
         doc(masters("page", "400pt") + sequences(0, 2, "page") + masters("page", "200pt") + sequences(2, 4, "page"))},
        {"a large sequence between small ones", doc(lms + sequences(0, 3, "page") + big + sequences(3, 6, "page"))},
        {"deep nesting between sequences", doc(lms + sequence(0, "page") + deep + sequence(1, "page"))},
        {"areas outside every sequence",
         doc(lms + loose(0) + sequences(0, 2, "page") + loose(1) + sequence(2, "page") + loose(2))},
        {"block-containers at the top",
         doc(lms + "<fo:block-container>" + sequences(0, 2, "page") + loose(0) +
             "<fo:block-container>" + sequence(2, "page") + "</fo:block-container></fo:block-container>" +
             sequences(3, 5, "page"))},
        {"a block-container holding a sequence that waits",
         doc(lms + sequence(0, "page") + "<fo:block-container>" + sequence(1, "late") + "</fo:block-container>" +
             sequence(2, "page") + masters("late", "250pt"))},
        {"sequences without properties share a list",
         doc(lms + "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>"
                   "a</fo:block></fo:flow></fo:page-sequence>"
                   "<fo:page-sequence master-reference=\"page\" color=\"red\"><fo:flow flow-name=\"xsl-region-body\">"
                   "<fo:block>b</fo:block></fo:flow></fo:page-sequence>"
                   "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>"
                   "c</fo:block></fo:flow></fo:page-sequence>" +
             sequences(0, 4, "page"))},
        {"kept elements between sequences",
         doc(lms + "<fo:declarations><fo:color-profile src=\"x.icc\" color-profile-name=\"p\"/></fo:declarations>" +
             sequence(0, "page") + "<fo:block id=\"top\">a block at the top</fo:block>" +
             "<fo:bookmark-tree><fo:bookmark internal-destination=\"seq0\"><fo:bookmark-title>t"
             "</fo:bookmark-title></fo:bookmark></fo:bookmark-tree>" +
             sequences(1, 4, "page") + "text at the top<other xmlns=\"urn:x\">foreign</other><!-- c -->")},
        {"foreign objects",
         doc(lms + sequence(0, "page") +
             "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>"
             "<fo:instream-foreign-object><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
             "<rect width=\"5\" height=\"5\"/></svg></fo:instream-foreign-object></fo:block></fo:flow>"
             "</fo:page-sequence>" +
             sequence(1, "page"))},
        {"a duplicate id in a later sequence names both nodes",
         doc(lms + sequences(0, 5, "page") + sequence(2, "page"))},
        {"an XML fault after sequences were laid out", doc(lms + sequences(0, 5, "page") + "<fo:block>") + "<"},
        {"a property fault after sequences were laid out",
         doc(lms + sequences(0, 5, "page") + "<fo:page-sequence master-reference=\"page\"><fo:flow "
                                             "flow-name=\"xsl-region-body\"><fo:block font-size=\"big\">x"
                                             "</fo:block></fo:flow></fo:page-sequence>")},
        {"a page-sequence as the document element",
         "<fo:page-sequence xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" master-reference=\"x\"><fo:flow flow-name=\"xsl-region-body\">"
         "<fo:block>alone</fo:block></fo:flow></fo:page-sequence>"},
        {"thousands of kept elements, the masters at the end",
         doc([] {
             // 20000 pairs of an empty page-sequence and an empty block, all naming a master that
             // is defined only after them.
             std::string many;
             for (int n = 0; n < 20000; ++n) many += "<fo:page-sequence master-reference=\"late\"/><fo:block/>";
             return many;
         }() + masters("late", "250pt"))},
        {"an empty root", doc("")},
        {"a document that ends inside a sequence",
         "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">" + lms + sequences(0, 3, "page") +
             "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>open"},
    };
}

TEST(LaidOutWhileRead, MadeDocuments) {
    for (const Case& c : made_cases()) {
        // Each case is checked both laid out while read and validated while read.
        expect_same(c.name, c.fo);
        expect_same_validation(c.name, c.fo);
    }
}

TEST(LaidOutWhileRead, GoldenDocumentsAndCorpora) {
    std::vector<fs::path> files;
    for (const fs::path& dir : {fs::path(KORVO_GOLDEN_DIR) / "documents", fs::path(KORVO_FUZZ_CORPUS_DIR) / "fo_document",
                               fs::path(KORVO_FUZZ_CORPUS_DIR) / "conversions",
                               fs::path(KORVO_FUZZ_CORPUS_DIR) / "xml_parser"}) {
        // Every file in the four folders is taken, with no filter on extension.
        for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    }
    // directory_iterator gives no set order, so sorting keeps the order of checks and failure
    // messages stable.
    std::sort(files.begin(), files.end());
    // Fails when the folders are empty or wrong, instead of passing with nothing checked.
    ASSERT_GT(files.size(), 20U);
    for (const fs::path& file : files) {
        const std::string fo = test::read_file(file);
        expect_same(file.filename().string(), fo);
        expect_same_validation(file.filename().string(), fo);
    }
}

// What reading element by element is for: the nodes and storage of a child
// of the root serve the next ones, however many there are. What stays are
// a few bytes for each child of the root (and the ids, which these
// documents leave out).
TEST(LaidOutWhileRead, StorageIsUsedAgain) {
    // 1000 page-sequences of 10 blocks each, so the children of the root far outnumber the bound
    // below.
    std::string pages = masters("page", "400pt");
    for (int n = 0; n < 1000; ++n) {
        pages += "<fo:page-sequence master-reference=\"page\"><fo:flow flow-name=\"xsl-region-body\">";
        for (int b = 0; b < 10; ++b) {
            pages += "<fo:block font-size=\""s + std::to_string(8 + (n + b) % 5) +
                     "pt\">text <fo:inline font-weight=\"bold\">and</fo:inline> more</fo:block>";
        }
        pages += "</fo:flow></fo:page-sequence>";
    }
    std::string flows;
    // 2000 flows outside every page-sequence, each with 5 blocks.
    for (int n = 0; n < 2000; ++n) {
        flows += "<fo:flow flow-name=\"f\">";
        for (int b = 0; b < 5; ++b) {
            flows += "<fo:block font-size=\""s + std::to_string(8 + (n + b) % 5) +
                     "pt\">text <fo:inline>and more</fo:inline></fo:block>";
        }
        flows += "</fo:flow>";
    }
    const std::vector<Case> cases = {
        {"page-sequences", doc(pages)},
        {"flows outside every page-sequence", doc(flows)},
    };
    for (const Case& c : cases) {
        const Streamed s = streamed(c.fo);
        // Storage reuse must not change the result.
        EXPECT_EQ(s.outcome, whole(c.fo)) << c.name;
        // At most two element storages, however many children of the root were read.
        EXPECT_LE(s.element_storage, 2U) << c.name;
        // Held whole, the nodes alone would take this and more.
        EXPECT_LT(s.tree_storage, s.nodes * sizeof(FoNode) / 4) << c.name;
    }
}

}  // namespace
}  // namespace korvo::golden
