/*
 * Checks the XMP metadata packet and the catalog entries and extra objects that each PDF
 * conformance level adds, plus the byte layout of the built-in sRGB ICC profile. The expected
 * packets are assembled from fixed pieces, head, title, the fields after the title, one block per
 * conformance part, and tail, so each test varies just one part. The object-number checks show how
 * metadata, output intents, the profile and the structure tree root are placed after the page tree
 * and any outline root.
 */
#include "render/pdf/metadata.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/icc_profile.hpp"
#include "render/pdf/writer.hpp"

namespace korvo {
namespace {

using pdftest::must_write;
using pdftest::object_text;

// Everything before the title text, up to the opening of the default-language entry.
const std::string kPacketHead =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <rdf:Description rdf:about=\"\"\n"
    "     xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    "     xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
    "   <dc:title>\n"
    "    <rdf:Alt>\n"
    "     <rdf:li xml:lang=\"x-default\">";
// The fixed fields between the title and any conformance block, including the creator tool string.
const std::string kPacketAfterTitle =
    "</rdf:li>\n"
    "    </rdf:Alt>\n"
    "   </dc:title>\n"
    "   <dc:format>application/pdf</dc:format>\n"
    "   <xmp:CreatorTool>korvo 0.1.0</xmp:CreatorTool>\n"
    "  </rdf:Description>\n";
const std::string kPdfABlock =
    "  <rdf:Description rdf:about=\"\"\n"
    "     xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
    "   <pdfaid:part>1</pdfaid:part>\n"
    "   <pdfaid:conformance>B</pdfaid:conformance>\n"
    "  </rdf:Description>\n";
const std::string kPdfUaBlock =
    "  <rdf:Description rdf:about=\"\"\n"
    "     xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n"
    "   <pdfuaid:part>1</pdfuaid:part>\n"
    "  </rdf:Description>\n";
const std::string kPacketTail = " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";

// None adds no block, and the combined level writes the PDF/A block before the PDF/UA block. A
// default document's title appears as "KORVO Generated PDF".
TEST(XmpPacket, BlocksFollowTheConformanceCode) {
    struct Case {
        PdfConformance conformance;
        std::string blocks;
    };
    const Case cases[] = {
        {PdfConformance::None, ""},
        {PdfConformance::PdfA1B, kPdfABlock},
        {PdfConformance::PdfUa1, kPdfUaBlock},
        {PdfConformance::PdfA1BUa1, kPdfABlock + kPdfUaBlock},
    };
    for (const auto& c : cases) {
        PdfDocument doc;
        doc.conformance = c.conformance;
        EXPECT_EQ(build_xmp_packet(doc),
                  kPacketHead + "KORVO Generated PDF" + kPacketAfterTitle + c.blocks + kPacketTail);
    }
}

// Each title is checked by the slice from the end of the head: the written text followed by the 10
// characters of the closing "</rdf:li>\n".
TEST(XmpPacket, TitleText) {
    struct Case {
        std::optional<std::string> title;
        std::string written;
    };
    const Case cases[] = {
        {std::nullopt, "Untitled"},
        {"A & B", "A &amp; B"},
        {"<\"'>&amp;", "&lt;&quot;&apos;&gt;&amp;amp;"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        // Characters XML cannot hold become U+FFFD: a control, a lone
        // continuation byte, a truncated sequence.
        {std::string("a\x01" "b\x80" "c\xE2\x82", 7), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"tab\tline\n", "tab\tline\n"},
    };
    for (const auto& c : cases) {
        PdfDocument doc;
        doc.title = c.title;
        doc.conformance = PdfConformance::PdfA1B;
        const std::string packet = build_xmp_packet(doc);
        EXPECT_EQ(packet.substr(kPacketHead.size(), c.written.size() + 10), c.written + "</rdf:li>\n");
    }
}

// The metadata stream takes object 4, the output intent 5 and its profile 6. /N 3 gives the
// profile's colour components, and Length 476 is the profile's full size.
TEST(Conformance, PdfA1bObjects) {
    PdfDocument doc;
    doc.conformance = PdfConformance::PdfA1B;
    doc.title.reset();
    const std::string pdf = must_write(doc);
    EXPECT_EQ(object_text(pdf, 1),
              "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Metadata 4 0 R\n/OutputIntents [5 0 R]\n>>\nendobj\n");
    const std::string packet = kPacketHead + "Untitled" + kPacketAfterTitle + kPdfABlock + kPacketTail;
    EXPECT_EQ(object_text(pdf, 4), "4 0 obj\n<<\n/Type /Metadata\n/Subtype /XML\n/Length " +
                                        std::to_string(packet.size()) + "\n>>\nstream\n" + packet +
                                        "\nendstream\nendobj\n");
    EXPECT_EQ(object_text(pdf, 5),
              "5 0 obj\n<<\n/Type /OutputIntent\n/S /GTS_PDFA1\n/OutputConditionIdentifier (sRGB)\n"
              "/RegistryName (http://www.color.org)\n/DestOutputProfile 6 0 R\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 6),
              "6 0 obj\n<<\n/N 3\n/Length 476\n>>\nstream\n" + std::string(srgb_icc_profile()) +
                  "\nendstream\nendobj\n");
    // No title, no other information entry: no /Info.
    EXPECT_EQ(pdf.find("/Info"), std::string::npos);
}

// PDF/UA adds marking, a language (en-US when none is set), a structure tree root at 5 and a
// request to show the document title. There is no output intent, so the page comes next, at 6.
TEST(Conformance, PdfUa1Objects) {
    PdfDocument doc;
    doc.conformance = PdfConformance::PdfUa1;
    doc.pages.resize(1);
    const std::string pdf = must_write(doc);
    EXPECT_EQ(object_text(pdf, 1),
              "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Metadata 4 0 R\n"
              "/MarkInfo <<\n/Marked true\n>>\n/Lang (en-US)\n/StructTreeRoot 5 0 R\n"
              "/ViewerPreferences <<\n/DisplayDocTitle true\n>>\n>>\nendobj\n");
    EXPECT_NE(object_text(pdf, 4).find("/Type /Metadata\n"), std::string::npos);
    EXPECT_EQ(object_text(pdf, 5), "5 0 obj\n<<\n/Type /StructTreeRoot\n>>\nendobj\n");
    EXPECT_NE(object_text(pdf, 6).find("/Type /Page\n"), std::string::npos);
}

// The outline root takes object 4 and pushes every conformance object up by one. The parentheses
// in the language are escaped in the literal string.
TEST(Conformance, BothObjectsInOrderWithLanguage) {
    PdfDocument doc;
    doc.conformance = PdfConformance::PdfA1BUa1;
    doc.language = "de(CH)";
    doc.outlines.emplace();
    const std::string pdf = must_write(doc);
    EXPECT_EQ(object_text(pdf, 1),
              "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Outlines 4 0 R\n/Metadata 5 0 R\n"
              "/OutputIntents [6 0 R]\n/MarkInfo <<\n/Marked true\n>>\n/Lang (de\\(CH\\))\n"
              "/StructTreeRoot 8 0 R\n/ViewerPreferences <<\n/DisplayDocTitle true\n>>\n>>\nendobj\n");
    EXPECT_NE(object_text(pdf, 5).find(kPdfABlock + kPdfUaBlock), std::string::npos);
    EXPECT_NE(object_text(pdf, 6).find("/Type /OutputIntent\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 7).find("/N 3\n/Length 476\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 8).find("/Type /StructTreeRoot\n"), std::string::npos);
}

// Spelled out rather than taken from types/byte_order.hpp, which wrote the
// profile: a check through the same helper would catch nothing.
std::uint32_t be32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The 128-byte header is followed by the tag count and 9 entries of 12 bytes (signature, offset,
// size), so no tag data may start before 132 + 108 = 240. Each tag must be 4-byte aligned and must
// end within the 476 bytes.
TEST(SrgbIccProfile, HeaderAndTagsFollowTheDefinition) {
    const std::string_view p = srgb_icc_profile();
    ASSERT_EQ(p.size(), 476u);
    EXPECT_EQ(be32(p, 0), 476u);
    EXPECT_EQ(be32(p, 8), 0x02100000u);
    EXPECT_EQ(p.substr(12, 4), "mntr");
    EXPECT_EQ(p.substr(16, 4), "RGB ");
    EXPECT_EQ(p.substr(20, 4), "XYZ ");
    EXPECT_EQ(p.substr(36, 4), "acsp");
    EXPECT_EQ(p.substr(40, 4), "MSFT");
    EXPECT_EQ(p.substr(48, 4), "IEC ");
    EXPECT_EQ(p.substr(52, 4), "sRGB");
    EXPECT_EQ(be32(p, 64), 2u);
    // D50 in s15Fixed16.
    EXPECT_EQ(be32(p, 68), 0x0000F6D6u);
    EXPECT_EQ(be32(p, 72), 0x00010000u);
    EXPECT_EQ(be32(p, 76), 0x0000D32Du);

    ASSERT_EQ(be32(p, 128), 9u);
    const char* expected_tags[] = {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"};
    const char* expected_types[] = {"desc", "text", "XYZ ", "XYZ ", "XYZ ", "XYZ ", "curv", "curv", "curv"};
    std::uint32_t offsets[9];
    for (int t = 0; t < 9; ++t) {
        const std::size_t entry = 132 + 12 * t;
        EXPECT_EQ(p.substr(entry, 4), expected_tags[t]);
        offsets[t] = be32(p, entry + 4);
        const std::uint32_t size = be32(p, entry + 8);
        EXPECT_EQ(offsets[t] % 4, 0u) << expected_tags[t];
        EXPECT_GE(offsets[t], 240u);
        EXPECT_LE(offsets[t] + size, 476u) << expected_tags[t];
        EXPECT_EQ(p.substr(offsets[t], 4), expected_types[t]) << expected_tags[t];
    }
    // One curve element shared by the three channels: one gamma, 2.2 as 8.8.
    EXPECT_EQ(offsets[6], offsets[7]);
    EXPECT_EQ(offsets[6], offsets[8]);
    EXPECT_EQ(be32(p, offsets[6] + 8), 1u);
    EXPECT_EQ(p.substr(offsets[6] + 12, 2), "\x02\x33");
    // White point and the red colorant.
    EXPECT_EQ(be32(p, offsets[2] + 8), 0x0000F6D6u);
    EXPECT_EQ(be32(p, offsets[2] + 12), 0x00010000u);
    EXPECT_EQ(be32(p, offsets[2] + 16), 0x0000D32Du);
    EXPECT_EQ(be32(p, offsets[3] + 8), 0x00006EA2u);
    EXPECT_EQ(be32(p, offsets[3] + 12), 0x000038F2u);
    EXPECT_EQ(be32(p, offsets[3] + 16), 0x00000390u);
}

}  // namespace
}  // namespace korvo
