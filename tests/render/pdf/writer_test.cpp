/*
 * Checks the PDF writer against exact expected bytes and object numbers. Each test builds a
 * PdfDocument, turns it into text with must_write, and inspects the whole file, single objects
 * through object_text, or the cross-reference table through check_xref, which returns an empty
 * string when the table matches the objects. plan_object_numbers is tested alongside the writer,
 * because the files place catalog, page tree and built-in font at 1, 2 and 3 and every later kind
 * of object at the numbers that plan gives. One test drives write_pdf with a callback that fills
 * in each page's content and links during writing, and requires the same bytes as the one-shot
 * output.
 */
#include "render/pdf/writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_test_support.hpp"

namespace korvo {
namespace {

using pdftest::check_xref;
using pdftest::must_write;
using pdftest::object_text;

// Builds a link annotation with an external URI; the default rectangle is the one the exact-bytes
// test expects as "72.00 710.00 150.00 722.00".
PdfLink uri_link(std::string uri, std::array<double, 4> rect = {72, 710, 150, 722}) {
    return PdfLink{LinkTarget{LinkTarget::External{std::move(uri)}}, rect};
}

// Builds a link to a named destination, which the writer emits as /Dest (name) instead of a /URI
// action.
PdfLink dest_link(std::string name, std::array<double, 4> rect = {0, 0, 10, 10}) {
    return PdfLink{LinkTarget{LinkTarget::Internal{std::move(name)}}, rect};
}

TEST(WritePdf, EmptyDocumentExactBytes) {
    // With no pages the file holds only catalog, page tree and the Helvetica font. Each xref
    // offset is its object's byte position: the two header lines take 9 and 6 bytes, so object 1
    // starts at 15 and is 49 bytes long (64), object 2 is 52 (116) and object 3 is 70, ending at
    // 186, where the xref table starts and where startxref points. /Size 4 counts free entry 0
    // too.
    const std::string expected =
        "%PDF-1.4\n"
        "%\xE2\xE3\xCF\xD3\n"
        "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n"
        "2 0 obj\n<<\n/Type /Pages\n/Kids []\n/Count 0\n>>\nendobj\n"
        "3 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n>>\nendobj\n"
        "xref\n"
        "0 4\n"
        "0000000000 65535 f \n"
        "0000000015 00000 n \n"
        "0000000064 00000 n \n"
        "0000000116 00000 n \n"
        "trailer\n<<\n/Size 4\n/Root 1 0 R\n"
        "/Info <<\n  /Title (KORVO Generated PDF)\n>>\n"
        ">>\nstartxref\n186\n%%EOF\n";
    EXPECT_EQ(must_write(PdfDocument{}), expected);
}

TEST(WritePdf, OnePageDocumentExactBytes) {
    PdfDocument doc;
    PdfPage page;
    // Page sizes are in thousandths of a point: 612000 becomes 612 in /MediaBox.
    page.width = 612000;
    page.height = 792000;
    // These are 34 bytes, the /Length written; the stream then gets one more line feed before
    // endstream that the length does not count.
    page.content = "BT\n/F1 12 Tf\n72 720 Td\n(Hi) Tj\nET\n";
    page.links.push_back(uri_link("https://example.org/"));
    doc.pages.push_back(page);

    // The page takes number 4, its content stream 5 and its link 6, which names the page in /P and
    // carries a /URI action; rectangle numbers get two decimals.
    const std::string expected =
        "%PDF-1.4\n"
        "%\xE2\xE3\xCF\xD3\n"
        "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n"
        "2 0 obj\n<<\n/Type /Pages\n/Kids [4 0 R ]\n/Count 1\n>>\nendobj\n"
        "3 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n>>\nendobj\n"
        "4 0 obj\n<<\n/Type /Page\n/Parent 2 0 R\n/MediaBox [0 0 612 792]\n"
        "/Resources <<\n  /Font <<\n    /F1 3 0 R\n  >>\n>>\n"
        "/Contents 5 0 R\n/Annots [6 0 R ]\n>>\nendobj\n"
        "5 0 obj\n<<\n/Length 34\n>>\nstream\nBT\n/F1 12 Tf\n72 720 Td\n(Hi) Tj\nET\n\nendstream\nendobj\n"
        "6 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [72.00 710.00 150.00 722.00]\n/P 4 0 R\n"
        "/Border [0 0 0]\n/A <<\n  /S /URI\n  /URI (https://example.org/)\n>>\n>>\nendobj\n"
        "xref\n"
        "0 7\n"
        "0000000000 65535 f \n"
        "0000000015 00000 n \n"
        "0000000064 00000 n \n"
        "0000000122 00000 n \n"
        "0000000192 00000 n \n"
        "0000000343 00000 n \n"
        "0000000427 00000 n \n"
        "trailer\n<<\n/Size 7\n/Root 1 0 R\n"
        "/Info <<\n  /Title (KORVO Generated PDF)\n>>\n"
        ">>\nstartxref\n585\n%%EOF\n";
    EXPECT_EQ(must_write(doc), expected);
}

TEST(WritePdf, UsualResultNumbersImageStatePageContentAndLinks) {
    PdfDocument doc;
    doc.images.push_back(ImageXObject{"DeviceRGB", "FlateDecode", "xyz", 2, 1, 8});
    doc.ext_gstates.push_back(ExtGState{0.5, 0.25});
    PdfPage page;
    page.width = 595276;
    page.height = 841890;
    page.links = {dest_link("a"), uri_link("mailto:x@y")};
    doc.pages.push_back(page);

    const std::string pdf = must_write(doc);
    EXPECT_EQ(check_xref(pdf), "");
    // Catalog, pages and font take 1 to 3, then the image 4, the graphics state 5, the page and
    // its content 6 and 7, the two links 8 and 9; count is 10, the next free number and the xref
    // /Size.
    const PdfObjectNumbers n = plan_object_numbers(doc);
    EXPECT_EQ(n.first_image, 4u);
    EXPECT_EQ(n.first_gstate, 5u);
    EXPECT_EQ(n.first_page, 6u);
    EXPECT_EQ(n.first_annotation, 8u);
    EXPECT_EQ(n.count, 10u);

    // /Length is the byte size of the image data, 3 for "xyz"; width 2, height 1 and 8 bits come
    // from the ImageXObject fields.
    EXPECT_EQ(object_text(pdf, 4),
              "4 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width 2\n/Height 1\n"
              "/ColorSpace /DeviceRGB\n/BitsPerComponent 8\n/Filter /FlateDecode\n/Length 3\n>>\n"
              "stream\nxyz\nendstream\nendobj\n");
    // The first ExtGState value goes to /ca and the second to /CA, each with three decimals.
    EXPECT_EQ(object_text(pdf, 5), "5 0 obj\n<<\n/Type /ExtGState\n/ca 0.500\n/CA 0.250\n>>\nendobj\n");
    // 595276 and 841890 become 595.276 and 841.89, trailing zeros dropped. The resources name the
    // image Im0 and the state GS0 by index, and /Annots lists both links in the order given.
    EXPECT_EQ(object_text(pdf, 6),
              "6 0 obj\n<<\n/Type /Page\n/Parent 2 0 R\n/MediaBox [0 0 595.276 841.89]\n"
              "/Resources <<\n  /Font <<\n    /F1 3 0 R\n  >>\n"
              "  /XObject <<\n    /Im0 4 0 R\n  >>\n"
              "  /ExtGState <<\n    /GS0 5 0 R\n  >>\n>>\n"
              "/Contents 7 0 R\n/Annots [8 0 R 9 0 R ]\n>>\nendobj\n");
    // A page without content still gets a stream object, with /Length 0.
    EXPECT_EQ(object_text(pdf, 7), "7 0 obj\n<<\n/Length 0\n>>\nstream\n\nendstream\nendobj\n");
    EXPECT_EQ(object_text(pdf, 8),
              "8 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [0.00 0.00 10.00 10.00]\n/P 6 0 R\n"
              "/Border [0 0 0]\n/Dest (a)\n>>\nendobj\n");
}

TEST(WritePdf, LinksAreNumberedInPageOrderAndNameTheirPage) {
    PdfDocument doc;
    // Pages 0 and 2 get two links each, page 1 none.
    for (int i = 0; i < 3; ++i) {
        PdfPage page;
        page.width = 100000;
        page.height = 100000;
        if (i != 1) page.links = {dest_link("p" + std::to_string(i) + "a"), dest_link("p" + std::to_string(i) + "b")};
        doc.pages.push_back(page);
    }
    const std::string pdf = must_write(doc);
    EXPECT_EQ(check_xref(pdf), "");
    // Each page takes two numbers, page and content, so pages are 4, 6 and 8, and annotations
    // start only after the last content stream, at 10, in page order.
    EXPECT_NE(pdf.find("/Kids [4 0 R 6 0 R 8 0 R ]\n/Count 3\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 4).find("/Annots [10 0 R 11 0 R ]\n"), std::string::npos);
    // A page without links writes no /Annots entry at all, not an empty array.
    EXPECT_EQ(object_text(pdf, 6).find("/Annots"), std::string::npos);
    EXPECT_NE(object_text(pdf, 8).find("/Annots [12 0 R 13 0 R ]\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 11).find("/P 4 0 R\n/Border [0 0 0]\n/Dest (p0b)\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 12).find("/P 8 0 R\n/Border [0 0 0]\n/Dest (p2a)\n"), std::string::npos);
}

TEST(WritePdf, PagesDrawnWhileWritingGiveTheSameFile) {
    // The pages of the full document handed to the writer one by one.
    PdfDocument full;
    // One image for all pages, so each page has resources the callback never touches.
    full.images.push_back(ImageXObject{"DeviceGray", "FlateDecode", "ab", 1, 1, 8});
    for (int i = 0; i < 4; ++i) {
        PdfPage page;
        page.width = 100000 + i;
        page.height = 200000;
        // Page i's content grows by 3000 bytes per index, so the four pages differ in length.
        page.content = "BT\n(page " + std::to_string(i) + ") Tj\nET\n" + std::string(static_cast<std::size_t>(i) * 3000, 'x');
        // Only even pages get links, mixing pages with and without annotations.
        if (i % 2 == 0) page.links = {dest_link("p" + std::to_string(i)), uri_link("http://x/" + std::to_string(i))};
        full.pages.push_back(page);
    }
    // The clear pass runs first; the encrypted pass leaves encryption set on full, so the failure
    // case below also writes an encrypted document.
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "clear");
        if (encrypted) {
            // The O and U strings are 32 bytes each and the key 5 bytes, matching a 40-bit key
            // (length 40) under revision 2.
            PdfEncryption e;
            e.o = std::string(32, 'o');
            e.u = std::string(32, 'u');
            e.key = std::string(5, 'k');
            e.p = -4;
            e.length = 40;
            e.r = 2;
            e.v = 1;
            full.encryption = e;
        }
        // The copy keeps page sizes and the image but no content or links; the callback must put
        // them back, so the equality below requires page and object numbers that do not depend on
        // content the writer has not yet received.
        PdfDocument sizes = full;
        for (PdfPage& page : sizes.pages) {
            page.content.clear();
            page.links.clear();
        }
        std::vector<std::size_t> asked;
        auto drawn = write_pdf(
            sizes,
            [&](std::size_t index, PdfPage& page) -> Result<void> {
                // Records the order of requests: each page must be asked for exactly once, first
                // to last.
                asked.push_back(index);
                // The writer hands over the page as it stands in sizes, still empty, with its
                // width intact.
                EXPECT_TRUE(page.content.empty() && page.links.empty());
                EXPECT_EQ(page.width, full.pages[index].width);
                page.content = full.pages[index].content;
                page.links = full.pages[index].links;
                return {};
            },
            16);
        ASSERT_TRUE(drawn.has_value());
        // Byte equality with the one-shot output, for both the clear and the encrypted document.
        EXPECT_EQ(*drawn, must_write(full));
        EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2, 3}));
    }
    // A page that cannot be drawn ends the writing with its error.
    auto failed = write_pdf(
        full, [](std::size_t index, PdfPage&) -> Result<void> {
            // Page 2's error ends write_pdf; the result carries that error instead of a file.
            if (index == 2) return fail_other("no page 2");
            return {};
        },
        0);
    ASSERT_FALSE(failed.has_value());
    // fmt_conversion_error yields the message given to fail_other unchanged.
    EXPECT_EQ(fmt_conversion_error(failed.error()), "no page 2");
}

TEST(WritePdf, StringsAreEscapedInInfoAndLinks) {
    PdfDocument doc;
    // Parentheses and backslashes get a backslash before them; a line feed inside a string becomes
    // the two characters \n.
    doc.title = "a(b";
    doc.author = "back\\slash";
    doc.subject = "x)y";
    // The date is written as given, without checking its form.
    doc.creation_date = "D:20240101";
    PdfPage page;
    page.links = {uri_link("https://e.org/\nx"), dest_link("n(1)")};
    doc.pages.push_back(page);
    const std::string pdf = must_write(doc);
    EXPECT_EQ(check_xref(pdf), "");
    // Info entries come in the order Title, Author, Subject, CreationDate, and /Info is the last
    // entry of the trailer.
    EXPECT_NE(pdf.find("/Info <<\n  /Title (a\\(b)\n  /Author (back\\\\slash)\n  /Subject (x\\)y)\n"
                       "  /CreationDate (D:20240101)\n>>\n>>\nstartxref\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("  /URI (https://e.org/\\nx)\n"), std::string::npos);
    EXPECT_NE(pdf.find("/Dest (n\\(1\\))\n"), std::string::npos);
}

TEST(WritePdf, InformationEntriesOnlyWhenPresent) {
    struct Case {
        std::optional<std::string> title, author, subject, date;
        std::string expected_info;  // empty: no /Info at all
    };
    // Each case assigns all four fields, replacing the default title the exact-bytes tests show;
    // an unset optional drops its entry, an empty string still writes one, and /Info disappears
    // only when all four are unset.
    const Case cases[] = {
        {{}, {}, {}, {}, ""},
        {{}, "A", {}, {}, "/Info <<\n  /Author (A)\n>>\n"},
        {{}, {}, {}, "now", "/Info <<\n  /CreationDate (now)\n>>\n"},
        {"T", {}, "S", {}, "/Info <<\n  /Title (T)\n  /Subject (S)\n>>\n"},
        {"", {}, {}, {}, "/Info <<\n  /Title ()\n>>\n"},
    };
    for (const auto& c : cases) {
        PdfDocument doc;
        doc.title = c.title;
        doc.author = c.author;
        doc.subject = c.subject;
        doc.creation_date = c.date;
        const std::string pdf = must_write(doc);
        // The expected text must follow /Root directly, so any other entry written in between also
        // fails the check.
        const std::string tail = "/Root 1 0 R\n" + c.expected_info + ">>\nstartxref\n";
        EXPECT_NE(pdf.find(tail), std::string::npos) << c.expected_info;
    }
}

TEST(WritePdf, FileIdentifierAndVersion) {
    PdfDocument doc;
    doc.version = "1.7";
    // The identifier may hold any bytes, zero included; it is written in uppercase hex, the same
    // value in both halves of /ID.
    doc.file_id = std::string("\x01\xAB\x00\xFF", 4);
    std::string pdf = must_write(doc);
    // The version string replaces the one in the header line.
    EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.7\n");
    EXPECT_NE(pdf.find("/Root 1 0 R\n/ID [<01AB00FF> <01AB00FF>]\n/Info <<"), std::string::npos);
    // A present but empty identifier still writes /ID, with two empty hex strings; the documents
    // without file_id above have no /ID.
    doc.file_id = std::string();
    pdf = must_write(doc);
    EXPECT_NE(pdf.find("/ID [<> <>]\n"), std::string::npos);
}

TEST(WritePdf, CatalogLanguageWithoutConformance) {
    PdfDocument doc;
    doc.language = "de";
    // /Lang follows /Pages; with no conformance level set nothing else joins the catalog.
    EXPECT_EQ(object_text(must_write(doc), 1),
              "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Lang (de)\n>>\nendobj\n");
    // The language is escaped like every other string.
    doc.language = "x)";
    EXPECT_NE(object_text(must_write(doc), 1).find("/Lang (x\\))\n"), std::string::npos);
}

TEST(WritePdf, NamesFromTheModelCannotBreakTheFile) {
    PdfDocument doc;
    // Colour space and filter are free text from the model; characters that would end or break a
    // PDF name become # and two hex digits (space #20, slash #2F, greater-than #3E, line feed
    // #0A). The empty data gives /Length 0.
    doc.images.push_back(ImageXObject{"Device RGB/>>", "Flate\nDecode", "", 1, 1, 8});
    const std::string pdf = must_write(doc);
    EXPECT_EQ(check_xref(pdf), "");
    EXPECT_NE(pdf.find("/ColorSpace /Device#20RGB#2F#3E#3E\n"), std::string::npos);
    EXPECT_NE(pdf.find("/Filter /Flate#0ADecode\n"), std::string::npos);
}

TEST(WritePdf, NonFiniteNumbersAreWrittenAsZero) {
    PdfDocument doc;
    // NaN and infinity have no PDF form; each is written as zero with the field's usual number of
    // decimals.
    doc.ext_gstates.push_back(ExtGState{std::numeric_limits<double>::quiet_NaN(), 0.5});
    PdfPage page;
    page.links = {dest_link("d", {std::numeric_limits<double>::infinity(), 1, 2, 3})};
    doc.pages.push_back(page);
    const std::string pdf = must_write(doc);
    EXPECT_NE(pdf.find("/ca 0.000\n/CA 0.500\n"), std::string::npos);
    EXPECT_NE(pdf.find("/Rect [0.00 1.00 2.00 3.00]\n"), std::string::npos);
}

TEST(WritePdf, EveryPageListsAllResources) {
    PdfDocument doc;
    // Default-constructed images, states and pages suffice, since only the resource dictionaries
    // are checked.
    doc.images.resize(2);
    doc.ext_gstates.resize(2);
    doc.pages.resize(2);
    const std::string pdf = must_write(doc);
    EXPECT_EQ(check_xref(pdf), "");
    // Images 4, 5; states 6, 7; pages 8 and 10.
    const std::string resources =
        "/Resources <<\n  /Font <<\n    /F1 3 0 R\n  >>\n"
        "  /XObject <<\n    /Im0 4 0 R\n    /Im1 5 0 R\n  >>\n"
        "  /ExtGState <<\n    /GS0 6 0 R\n    /GS1 7 0 R\n  >>\n>>\n";
    // Both pages name every image and every state, whether or not their content uses them.
    EXPECT_NE(object_text(pdf, 8).find(resources + "/Contents 9 0 R\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 10).find(resources + "/Contents 11 0 R\n"), std::string::npos);
}

TEST(PlanObjectNumbers, OptionalKindsTakeTheirPlacesInOrder) {
    PdfDocument doc;
    // One top-level outline item with one child: the root takes 4 and the two items 5 and 6, so
    // outline_items is a count of items.
    doc.outlines = std::vector<PdfOutlineItem>{{0, "A", {{0, "A1", {}, {}}}, {}}};
    // Encryption takes 7; PdfA1BUa1 then adds metadata at 8 and output intent at 9, and
    // struct_tree_root comes at 11, two after the output intent.
    doc.encryption = PdfEncryption{};
    doc.conformance = PdfConformance::PdfA1BUa1;
    doc.fonts.resize(2);
    doc.glyph_sets.resize(2);
    doc.images.resize(1);
    doc.ext_gstates.resize(1);
    doc.pages.resize(1);
    const PdfObjectNumbers n = plan_object_numbers(doc);
    EXPECT_EQ(n.outline_root, 4u);
    EXPECT_EQ(n.outline_items, 2u);
    EXPECT_EQ(n.encryption, 7u);
    EXPECT_EQ(n.metadata, 8u);
    EXPECT_EQ(n.output_intent, 9u);
    EXPECT_EQ(n.struct_tree_root, 11u);
    EXPECT_EQ(n.first_font, 12u);
    // With two fonts and two glyph sets the font objects run from 12 to 23; font_resource(0) is 15
    // and font_resource(1) is 21, six apart.
    EXPECT_EQ(n.font_resource(0), 15u);
    EXPECT_EQ(n.font_resource(1), 21u);
    EXPECT_EQ(n.first_image, 24u);
    EXPECT_EQ(n.first_gstate, 25u);
    EXPECT_EQ(n.first_page, 26u);
    EXPECT_EQ(n.first_annotation, 28u);
    // With no links count equals first_annotation: it is the next free number, not a count of
    // annotations.
    EXPECT_EQ(n.count, 28u);
}

TEST(PlanObjectNumbers, WithoutOutlinesTheCounterStartsAtFour) {
    PdfDocument doc;
    doc.encryption = PdfEncryption{};
    doc.conformance = PdfConformance::PdfUa1;
    const PdfObjectNumbers n = plan_object_numbers(doc);
    // Zero marks a kind the document lacks; without outlines encryption takes the first free
    // number, 4.
    EXPECT_EQ(n.outline_root, 0u);
    EXPECT_EQ(n.encryption, 4u);
    EXPECT_EQ(n.metadata, 5u);
    // PdfUa1 adds metadata and a structure tree root but no output intent, and here the structure
    // root follows metadata directly.
    EXPECT_EQ(n.output_intent, 0u);
    EXPECT_EQ(n.struct_tree_root, 6u);
    EXPECT_EQ(n.count, 7u);
}

}  // namespace
}  // namespace korvo
