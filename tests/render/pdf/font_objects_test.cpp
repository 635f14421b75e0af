// The six objects of an embedded font as write_pdf writes them.
#include "render/pdf/font_objects.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/embedded_font.hpp"
#include "render/pdf/writer.hpp"
#include "ttf_fixture.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

using pdftest::must_write;
using pdftest::object_text;
using namespace std::string_literals;

// A record as a caller might build it by hand: 1000 units per em, so the
// metrics are written as held.
EmbeddedFont small_font() {
    EmbeddedFont f;
    f.name = "Synth-Regular";
    f.data = std::string("FONT\0DATA", 9);
    f.widths = {250, 600, 333};
    f.char_to_glyph = {{U'A', 1}, {U'B', 2}};
    f.bbox = {-50, -200, 950, 800};
    f.flags = 32;
    f.first_char = 32;
    f.last_char = 34;
    f.italic_angle = -12;
    f.ascent = 800;
    f.descent = -200;
    f.cap_height = 700;
    f.stem_v = 20;
    f.units_per_em = 1000;
    return f;
}

// The glyph sets are sized to match the fonts before the move, which keeps the two vectors
// parallel. All sets start empty, so the writer never parses the font data.
PdfDocument document_with(std::vector<EmbeddedFont> fonts) {
    PdfDocument doc;
    doc.glyph_sets.resize(fonts.size());
    doc.fonts = std::move(fonts);
    return doc;
}

// The expected CIDToGIDMap, two bytes big-endian per code, spelled out
// rather than built with the writer's own byte-order helper.
std::string map_bytes(std::initializer_list<std::pair<std::size_t, std::uint16_t>> entries, std::size_t codes) {
    std::string bytes(2 * codes, '\0');
    for (const auto& [code, glyph] : entries) {
        bytes[2 * code] = static_cast<char>(glyph >> 8);
        bytes[2 * code + 1] = static_cast<char>(glyph & 0xFF);
    }
    return bytes;
}

// The catalog, the page tree and object 3 come first, so this font's objects are numbered 4 to 9:
// descriptor, font file, CID font, Type0 font, ToUnicode CMap, and the code-to-glyph map.
TEST(FontObjects, SixObjectsExactly) {
    const std::string pdf = must_write(document_with({small_font()}));

    EXPECT_EQ(object_text(pdf, 4),
              "4 0 obj\n<<\n/Type /FontDescriptor\n/FontName /Synth-Regular\n/Flags 32\n"
              "/FontBBox [-50 -200 950 800]\n/ItalicAngle -12\n/Ascent 800\n/Descent -200\n/CapHeight 700\n"
              "/StemV 20\n/FontFile2 5 0 R\n>>\nendobj\n");
    // Length and Length1 are both 9 because the stream holds the raw file with no filter. The
    // embedded NUL is kept by the "s" literal.
    EXPECT_EQ(object_text(pdf, 5), "5 0 obj\n<<\n/Length 9\n/Length1 9\n>>\nstream\nFONT\0DATA\nendstream\nendobj\n"s);
    EXPECT_EQ(object_text(pdf, 6),
              "6 0 obj\n<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /Synth-Regular\n"
              "/CIDSystemInfo <<\n/Registry (Adobe)\n/Ordering (Identity)\n/Supplement 0\n>>\n"
              "/FontDescriptor 4 0 R\n/DW 500\n/W [32 [250 600 333]]\n         /CIDToGIDMap 9 0 R\n>>\nendobj\n");
    EXPECT_EQ(object_text(pdf, 7),
              "7 0 obj\n<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /Synth-Regular\n/Encoding /Identity-H\n"
              "/DescendantFonts [6 0 R]\n/ToUnicode 8 0 R\n         >>\nendobj\n");
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <<\n/Registry (Adobe)\n"
        "/Ordering (Identity)\n/Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        "3 beginbfchar\n<0020> <0020>\n<0021> <0021>\n<0022> <0022>\nendbfchar\n"
        // The further mapped codes; their widths would come from the font
        // file, which does not parse here.
        "2 beginbfchar\n<0041> <0041>\n<0042> <0042>\nendbfchar\n"
        "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    // The Length of the ToUnicode stream is checked against the size of the expected CMap text,
    // asserted separately just below.
    EXPECT_EQ(object_text(pdf, 8), "8 0 obj\n<<\n/Length 423\n>>\nstream\n" + cmap + "\nendstream\nendobj\n");
    EXPECT_EQ(cmap.size(), 423u);
    // Codes 0 to 0x42: A to glyph 1, B to glyph 2, everything else glyph 0.
    EXPECT_EQ(object_text(pdf, 9), "9 0 obj\n<<\n/Length 134\n>>\nstream\n" +
                                       map_bytes({{0x41, 1}, {0x42, 2}}, 0x43) + "\nendstream\nendobj\n");
}

// At 2000 units per em each advance is halved: glyph 0 at 500 gives 250 and A's 1200 gives 600.
// The three further codes 0xE9, 0xEA and 0x416 get 650, 700 and 750 from 1300, 1400 and 1500.
TEST(FontObjects, FurtherMappedCodesGetWidthsAndUnicodeValues) {
    ttftest::TtfSpec spec;
    spec.units_per_em = 2000;
    spec.advances = {500, 1200, 1300, 1400, 1500};
    spec.cmap = {{U'A', 1}, {U'\u00E9', 2}, {U'\u00EA', 3}, {U'\u0416', 4}};
    auto font = make_embedded_font(ttftest::build_ttf(spec));
    ASSERT_TRUE(font.has_value());
    const std::string pdf = must_write(document_with({*font}));

    std::string ascii_widths;
    for (char32_t c = 32; c <= 126; ++c) ascii_widths += c == 32 ? "250" : c == U'A' ? " 600" : " 250";
    // Consecutive codes 233 and 234 share one run, while 1046 (0x416) starts its own.
    EXPECT_NE(object_text(pdf, 6).find("/W [32 [" + ascii_widths + "] 233 [650 700] 1046 [750]]\n         /CIDToGIDMap"),
              std::string::npos)
        << object_text(pdf, 6);
    const std::string cmap = object_text(pdf, 8);
    EXPECT_NE(cmap.find("<007E> <007E>\nendbfchar\n3 beginbfchar\n<00E9> <00E9>\n<00EA> <00EA>\n<0416> <0416>\n"
                        "endbfchar\nendcmap\n"),
              std::string::npos)
        << cmap;
    // The highest mapped code is 0x416, so the map holds 0x417 = 1047 codes, which is 2094 bytes.
    std::string map = map_bytes({{0x41, 1}, {0xE9, 2}, {0xEA, 3}, {0x416, 4}}, 0x417);
    EXPECT_NE(object_text(pdf, 9).find("/Length 2094\n>>\nstream\n" + map + "\nendstream"), std::string::npos);
}

// 250 consecutive codes from 0x400 split into sections of 100, 100 and 50. The first runs 0x400 to
// 0x463, the second 0x464 to 0x4C7, the last 0x4C8 to 0x4F9. The three codes from first_char to
// last_char keep their own section ahead of them.
TEST(FontObjects, UnicodeSectionsHoldAtMostOneHundredCodes) {
    EmbeddedFont f = small_font();
    f.char_to_glyph.clear();
    for (char32_t c = 0x400; c < 0x400 + 250; ++c) f.char_to_glyph.emplace(c, 1);
    const std::string cmap = object_text(must_write(document_with({f})), 8);
    EXPECT_NE(cmap.find("endcodespacerange\n3 beginbfchar\n"), std::string::npos);
    EXPECT_NE(cmap.find("<0022> <0022>\nendbfchar\n100 beginbfchar\n<0400> <0400>\n"), std::string::npos);
    EXPECT_NE(cmap.find("<0463> <0463>\nendbfchar\n100 beginbfchar\n<0464> <0464>\n"), std::string::npos);
    EXPECT_NE(cmap.find("<04C7> <04C7>\nendbfchar\n50 beginbfchar\n<04C8> <04C8>\n"), std::string::npos);
    EXPECT_NE(cmap.find("<04F9> <04F9>\nendbfchar\nendcmap\n"), std::string::npos);
}

// The page dictionary names /F1 as object 3 and each embedded font by its Type0 object, the fourth
// of its six: 7 and 13. The second font's references all shift by six.
TEST(FontObjects, PagesNameEachFontByItsType0Object) {
    PdfDocument doc = document_with({small_font(), small_font()});
    PdfPage page;
    page.width = 100000;
    page.height = 100000;
    doc.pages.push_back(page);
    const std::string pdf = must_write(doc);
    // Fonts take 4-9 and 10-15; the page is 16.
    EXPECT_NE(object_text(pdf, 16).find("  /Font <<\n    /F1 3 0 R\n    /F2 7 0 R\n    /F3 13 0 R\n  >>\n"),
              std::string::npos);
    EXPECT_NE(object_text(pdf, 12).find("/FontDescriptor 10 0 R\n"), std::string::npos);
    EXPECT_NE(object_text(pdf, 13).find("/DescendantFonts [12 0 R]\n/ToUnicode 14 0 R\n"), std::string::npos);
}

// Widths trace as 1229 to 600, 2048 to 1000, 1 to 0, and 1023 to 500 (499.5 rounded away from
// zero). Bbox values trace as -948 to -463, 3673 to 1793 and 2524 to 1232. The ascent, descent and
// cap height come out as 928, -236 and 649.
TEST(FontObjects, MetricsScaledToThousandthsOfAnEm) {
    EmbeddedFont f = small_font();
    f.units_per_em = 2048;
    f.widths = {1229, 2048, 1, 1023, 1024};
    f.last_char = 36;
    f.bbox = {-2090, -948, 3673, 2524};
    f.ascent = 1901;
    f.descent = -483;
    f.cap_height = 1330;
    f.italic_angle = -11;  // degrees: not scaled
    f.stem_v = 80;         // not scaled
    const std::string pdf = must_write(document_with({f}));
    // Rounded half away from zero: 1024 x 1000 / 2048 = 500, -2090 -> -1020.51 -> -1021.
    EXPECT_NE(object_text(pdf, 4).find("/FontBBox [-1021 -463 1793 1232]\n/ItalicAngle -11\n/Ascent 928\n"
                                       "/Descent -236\n/CapHeight 649\n/StemV 80\n"),
              std::string::npos)
        << object_text(pdf, 4);
    EXPECT_NE(object_text(pdf, 6).find("/W [32 [600 1000 0 500 500]]\n"), std::string::npos) << object_text(pdf, 6);
}

// With zero units per em the metrics are not scaled, and the widths come out exactly as held.
TEST(FontObjects, RecordWithoutUnitsPerEmIsWrittenUnscaled) {
    EmbeddedFont f = small_font();
    f.units_per_em = 0;
    const std::string pdf = must_write(document_with({f}));
    EXPECT_NE(object_text(pdf, 6).find("/W [32 [250 600 333]]\n"), std::string::npos);
}

// When the widths are empty the /W array is dropped entirely and only the default width /DW 500
// remains.
TEST(FontObjects, NoWidthsNoWidthsEntry) {
    EmbeddedFont f = small_font();
    f.widths.clear();
    const std::string pdf = must_write(document_with({f}));
    EXPECT_NE(object_text(pdf, 6).find("/DW 500\n/CIDToGIDMap 9 0 R\n>>\n"), std::string::npos);
}

// The name is escaped the same way in all three objects that carry it. A blank, parentheses, a
// slash and the number sign each become #XX, and every byte of the UTF-8 e-acute becomes its own
// #XX.
TEST(FontObjects, NameIsEscaped) {
    EmbeddedFont f = small_font();
    f.name = "Bad Name(1)/x#\xC3\xA9";
    const std::string pdf = must_write(document_with({f}));
    const std::string escaped = "/Bad#20Name#281#29#2Fx#23#C3#A9\n";
    EXPECT_NE(object_text(pdf, 4).find("/FontName " + escaped), std::string::npos);
    EXPECT_NE(object_text(pdf, 6).find("/BaseFont " + escaped), std::string::npos);
    EXPECT_NE(object_text(pdf, 7).find("/BaseFont " + escaped), std::string::npos);
}

// Each case checks that the stream Length equals the byte count of the expected map, which is two
// bytes for each code from 0 to the highest mapped one.
TEST(FontObjects, CodeToGlyphMap) {
    struct Case {
        const char* what;
        std::map<char32_t, std::uint16_t> char_to_glyph;
        std::string expected;
    };
    const Case cases[] = {
        {"no mapped code: code 0 to glyph 0", {}, std::string(2, '\0')},
        {"glyph numbers big-endian", {{U'\u0001', 0x1234}}, std::string("\0\0\x12\x34", 4)},
        {"up to the highest code", {{U'\uFFFD', 7}}, map_bytes({{0xFFFD, 7}}, 0xFFFE)},
        {"supplementary characters have no code of their own", {{U'\u0002', 5}, {U'\U0001F600', 9}},
         map_bytes({{2, 5}}, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmbeddedFont f = small_font();
        f.char_to_glyph = c.char_to_glyph;
        const std::string pdf = must_write(document_with({f}));
        std::string expected_length = "/Length ";
        append_uint(expected_length, c.expected.size());
        EXPECT_EQ(object_text(pdf, 9),
                  "9 0 obj\n<<\n" + expected_length + "\n>>\nstream\n" + c.expected + "\nendstream\nendobj\n");
    }
}

// Because the hand-built map is cleared, glyph numbers for the used characters come only from
// parsing the cmap of the font file. B maps to glyph 2, and Z, missing from the file, adds
// nothing, so the map still ends at 0x42.
TEST(FontObjects, UsedCharactersAreMappedThroughTheFontFile) {
    ttftest::TtfSpec spec;
    spec.cmap = {{U'A', 1}, {U'B', 2}};
    EmbeddedFont f = small_font();
    f.data = ttftest::build_ttf(spec);
    f.char_to_glyph.clear();
    PdfDocument doc = document_with({f});
    doc.glyph_sets[0] = {U'B', U'Z'};  // Z is not in the font
    const std::string pdf = must_write(doc);
    EXPECT_NE(object_text(pdf, 9).find("/Length 134\n>>\nstream\n" + map_bytes({{0x42, 2}}, 0x43) + "\nendstream"),
              std::string::npos);
}

// small_font's nine data bytes are not a TrueType file. They pass only while no character is used;
// one used character forces a parse, and the write fails with the parser's message.
TEST(FontObjects, UsedCharactersWithUnreadableFontFail) {
    PdfDocument doc = document_with({small_font()});
    doc.glyph_sets[0] = {U'A'};
    auto pdf = write_pdf(doc);
    ASSERT_FALSE(pdf.has_value());
    EXPECT_TRUE(pdf.error().is<err::Other>());
    EXPECT_EQ(fmt_conversion_error(pdf.error()), "Failed to parse TTF for subsetting: too short for a font file");
}

// Length grows to 32 (the IV plus the 9 bytes padded to 16), while Length1 keeps the 9 bytes of
// the plain file. The font bytes must not appear in clear.
TEST(FontObjects, EncryptedStreamsKeepTheFileLength) {
    PdfDocument doc = document_with({small_font()});
    doc.encryption = pdftest::aes256_encryption("user", "owner", -4);
    const std::string pdf = must_write(doc);
    // Fonts follow the encryption dictionary (4): 5 to 10. AES adds a
    // 16-byte IV and pads the 9 bytes to 16.
    const std::string file = object_text(pdf, 6);
    EXPECT_EQ(file.rfind("6 0 obj\n<<\n/Length 32\n/Length1 9\n>>\nstream\n", 0), 0u) << file;
    EXPECT_EQ(file.find("FONT"), std::string::npos);
    // The strings of the CID system information are encrypted as well.
    EXPECT_EQ(object_text(pdf, 7).find("(Adobe)"), std::string::npos);
}

}  // namespace
}  // namespace korvo
