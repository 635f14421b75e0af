// Outside readers judge the files: qpdf checks the structure and the
// encryption, poppler extracts text and metadata, xmllint parses the XMP.
#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/writer.hpp"
#include "support/outside_tools.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

using test::run_command;
using test::shell_quote;
using test::TempFolder;

// pdftotext must return these two texts and nothing else. They go into PDF literal strings
// unescaped, so they must contain no parentheses or backslashes.
const char kPage1Text[] = "Hello korvo page one";
const char kPage2Text[] = "Second page text";
const char kUri[] = "https://example.org/korvo?q=1";

std::string text_content(const std::string& text) {
    // Starts a text object, selects font F1 at 12, moves to (72, 720), shows the text and ends the
    // object.
    return "BT\n/F1 12 Tf\n72 720 Td\n(" + text + ") Tj\nET\n";
}

// A document with every object kind the writer handles except fonts.
PdfDocument rich_document() {
    PdfDocument doc;
    // The parentheses must survive escaping, both in the PDF string and in the XMP title checked
    // by expect_xmp_accepted.
    doc.title = "Rich (test) document";
    doc.author = "korvo";
    doc.language = "de-CH";
    // rc4_encryption dereferences this id, so the RC4 variant needs it set.
    doc.file_id = "0123456789abcdef";
    doc.conformance = PdfConformance::PdfA1BUa1;
    doc.images.push_back(ImageXObject{"DeviceGray", "FlateDecode",
                                      std::string("\x78\x9c\x6b\x70\x00\x00\x01\x42\x00\xc1", 10), 2, 1, 8});
    doc.ext_gstates.push_back(ExtGState{0.5, 0.5});
    doc.shadings.push_back(PdfShading{Gradient{Gradient::Linear{
        {0, 0}, {100000, 0}, {{0.0, Color{255, 0, 0, 255}}, {0.5, Color{0, 255, 0, 255}}, {1.0, Color{0, 0, 255, 255}}}}}});
    doc.shadings.push_back(PdfShading{Gradient{Gradient::Radial{{50000, 50000}, 0.5, {{0.0, Color{}}, {1.0, Color{255, 255, 255, 255}}}}}});

    PdfPage one;
    one.width = 595276;
    one.height = 841890;
    // Draws the text, then in a saved graphics state applies GS0, scales the unit square to 20 x
    // 10 at (72, 600) and paints Im0.
    one.content = text_content(kPage1Text) + "q\n/GS0 gs\n20.000 0 0 10.000 72.000 600.000 cm\n/Im0 Do\nQ\n";
    // The internal link's name reappears as the /Dest string checked in expect_strings.
    one.links = {PdfLink{LinkTarget{LinkTarget::External{kUri}}, {72, 710, 200, 722}},
                 PdfLink{LinkTarget{LinkTarget::Internal{"chapter-2"}}, {72, 690, 200, 702}}};
    PdfPage two;
    two.width = 612000;
    two.height = 792000;
    two.content = text_content(kPage2Text);
    doc.pages = {one, two};

    // Each item takes a page index, a title and its kids. std::nullopt gives an item with no
    // destination.
    doc.outlines = std::vector<PdfOutlineItem>{
        PdfOutlineItem{0, "Chapter One", {PdfOutlineItem{0, "Section A"}, PdfOutlineItem{1, "Section B"}}},
        PdfOutlineItem{1, "Chapter Two"},
        PdfOutlineItem{std::nullopt, "No Destination"},
    };
    return doc;
}

// The path comes back through a parameter because gtest's ASSERT macros only compile in functions
// that return void.
void write_to(const TempFolder& dir, const std::string& name, const PdfDocument& doc, std::string& path) {
    auto pdf = write_pdf(doc);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdftest::check_xref(*pdf), "");
    path = dir.write(name, *pdf);
}

// "password" is empty for a clear file.
void expect_qpdf_check_passes(const std::string& path, const std::string& password = "") {
    // An empty password adds no option to the command.
    const std::string pw = password.empty() ? "" : " --password=" + shell_quote(password);
    const auto r = run_command("qpdf --check" + pw + " " + shell_quote(path) + " 2>&1");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("No syntax or stream encoding errors found"), std::string::npos) << r.output;
}

// The outline tree as qpdf reads it: its "title" lines, whose indentation
// shows the depth (qpdf lists an item's kids before its title).
void expect_outline_tree(const std::string& path, const std::string& password = "") {
    const std::string pw = password.empty() ? "" : " --password=" + shell_quote(password);
    const auto r = run_command("qpdf --json=2 --json-key=outlines" + pw + " " + shell_quote(path));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::string lines;
    std::size_t at = 0;
    // Copies each whole line that contains a title, indentation included. The expected text
    // therefore checks depth: kids sit four spaces deeper than their parent, and their titles come
    // before the parent's. Setting at to the line end resumes the search after that line.
    while ((at = r.output.find("\"title\": ", at)) != std::string::npos) {
        const auto begin = r.output.rfind('\n', at) + 1;
        const auto end = r.output.find('\n', at);
        lines += r.output.substr(begin, end - begin) + "\n";
        at = end;
    }
    EXPECT_EQ(lines,
              "          \"title\": \"Section A\"\n"
              "          \"title\": \"Section B\"\n"
              "      \"title\": \"Chapter One\"\n"
              "      \"title\": \"Chapter Two\"\n"
              "      \"title\": \"No Destination\"\n")
        << r.output;
}

void expect_page_text(const std::string& path, const std::string& password_option = "") {
    const auto r = run_command("pdftotext" + password_option + " " + shell_quote(path) + " - 2>&1");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // pdftotext ends each page with a blank line and a form feed, so the image, links and outlines
    // must add no text.
    EXPECT_EQ(r.output, std::string(kPage1Text) + "\n\n\f" + kPage2Text + "\n\n\f");
}

void expect_xmp_accepted(const std::string& path, const std::string& password_option = "") {
    REQUIRE_TOOL("xmllint");
    const auto meta = run_command("pdfinfo -meta" + password_option + " " + shell_quote(path));
    ASSERT_EQ(meta.exit_code, 0);
    // Part 1 comes from the PDF/A-1b conformance set in rich_document.
    EXPECT_NE(meta.output.find("<pdfaid:part>1</pdfaid:part>"), std::string::npos) << meta.output;
    EXPECT_NE(meta.output.find("<rdf:li xml:lang=\"x-default\">Rich (test) document</rdf:li>"), std::string::npos);
    // xmllint --noout prints nothing and exits 0 only when the XMP is well-formed XML.
    const auto lint = run_command("pdfinfo -meta" + password_option + " " + shell_quote(path) +
                                  " | xmllint --noout - 2>&1");
    EXPECT_EQ(lint.exit_code, 0) << lint.output;
    EXPECT_EQ(lint.output, "");
}

// Strings, as qpdf reads them from the objects (decrypting them first).
void expect_strings(const std::string& path, const std::string& password = "") {
    const std::string pw = password.empty() ? "" : " --password=" + shell_quote(password);
    const auto r = run_command("qpdf --json=2 --json-key=qpdf" + pw + " " + shell_quote(path));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // In qpdf's JSON v2, text strings carry a "u:" prefix. For an encrypted file this shows that
    // the strings decrypt to the written values.
    for (const std::string s : {"\"/URI\": \"u:https://example.org/korvo?q=1\"", "\"/Lang\": \"u:de-CH\"",
                                "\"/Dest\": \"u:chapter-2\"", "\"/Title\": \"u:Section B\""})
        EXPECT_NE(r.output.find(s), std::string::npos) << s;
}

TEST(ExternalReaders, ClearFileIsAcceptedAndRead) {
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    TempFolder dir;
    std::string path;
    write_to(dir, "rich.pdf", rich_document(), path);
    expect_qpdf_check_passes(path);
    expect_page_text(path);
    expect_outline_tree(path);
    expect_strings(path);
    expect_xmp_accepted(path);
}

TEST(ExternalReaders, DefaultAndEmptyDocumentsPassTheCheck) {
    REQUIRE_TOOL("qpdf");
    TempFolder dir;
    for (PdfConformance c : {PdfConformance::None, PdfConformance::PdfUa1}) {
        PdfDocument doc;
        doc.conformance = c;
        // An outline list that is present but empty must still produce a sound file. Both
        // iterations write the same file name, the second overwriting the first.
        doc.outlines.emplace();
        std::string path;
        write_to(dir, "empty.pdf", doc, path);
        expect_qpdf_check_passes(path);
    }
}

struct EncryptedCase {
    const char* name;
    bool aes;
};

class EncryptedFile : public ::testing::TestWithParam<EncryptedCase> {};

TEST_P(EncryptedFile, DecryptsToTheSameContent) {
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    PdfDocument doc = rich_document();
    const std::string user = "user pw", owner = "owner pw";
    doc.encryption = GetParam().aes ? pdftest::aes256_encryption(user, owner, -4)
                                    : pdftest::rc4_encryption(user, owner, *doc.file_id, -4);
    TempFolder dir;
    std::string path;
    write_to(dir, "encrypted.pdf", doc, path);

    // The file must open with either password and be refused with a wrong one.
    expect_qpdf_check_passes(path, user);
    expect_qpdf_check_passes(path, owner);
    const auto wrong = run_command("qpdf --check --password=wrong " + shell_quote(path) + " 2>&1");
    EXPECT_NE(wrong.exit_code, 0) << wrong.output;

    // Poppler tools take the password as an option string, while the qpdf helpers take the bare
    // password.
    expect_page_text(path, " -upw " + shell_quote(user));
    expect_page_text(path, " -opw " + shell_quote(owner));
    expect_outline_tree(path, user);
    expect_strings(path, user);
    expect_xmp_accepted(path, " -upw " + shell_quote(user));

    // The decrypted copy is a sound clear file with the same text.
    const std::string clear = dir.path("decrypted.pdf");
    // The clear copy made by qpdf must pass the same checks as an unencrypted file.
    const auto decrypt = run_command("qpdf --decrypt --password=" + shell_quote(user) + " " +
                                     shell_quote(path) + " " + shell_quote(clear) + " 2>&1");
    ASSERT_EQ(decrypt.exit_code, 0) << decrypt.output;
    expect_qpdf_check_passes(clear);
    expect_page_text(clear);
    expect_strings(clear);
}

// The lambda names each instance after its case, giving Aes256 and Rc4.
INSTANTIATE_TEST_SUITE_P(Variants, EncryptedFile,
                         ::testing::Values(EncryptedCase{"Aes256", true}, EncryptedCase{"Rc4", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvo
