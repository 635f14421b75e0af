// The builder's font pass and the text it draws with embedded fonts.
#include "render/pdf/font_loading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pdf/builder.hpp"
#include "support/hand_built_areas.hpp"
#include "support/temp_folder.hpp"
#include "ttf_fixture.hpp"

namespace korvo {
namespace {

using test::TempFolder;

// One page whose text areas carry the given families (absent: none), each
// at x 72 pt, y 72 pt.
AreaTree page_with_texts(const std::vector<std::optional<std::string>>& families, const std::string& text = "AB") {
    test::AreaTreeBuilder b;
    const AreaId page = b.page();
    for (const auto& family : families) {
        Traits traits;
        traits.font_family = family;
        b.text(page, text, {72000, 72000, 100000, 12000}, traits);
    }
    return std::move(b.tree());
}

std::string synthetic_font(const std::string& postscript_name) {
    ttftest::TtfSpec spec;
    spec.names = {ttftest::NameRecord{3, 1, 6, ttftest::utf16be(postscript_name)}};
    return ttftest::build_ttf(spec);
}

struct Loaded {
    std::vector<EmbeddedFont> fonts;
    std::vector<GlyphSet> glyph_sets;
    FontIndexByFamily index;
};

Loaded load(const AreaTree& tree, const std::map<std::string, std::string>& files) {
    Loaded l;
    load_embedded_fonts(tree, files, l.fonts, l.glyph_sets, l.index);
    EXPECT_EQ(l.fonts.size(), l.glyph_sets.size());
    for (const GlyphSet& g : l.glyph_sets) EXPECT_TRUE(g.empty());
    return l;
}

// With an empty file map no family can reach a font, so named families, a PostScript-like name and
// an area without a family all leave both the font list and the index empty.
TEST(FontLoading, EmptyMapLoadsNothing) {
    const AreaTree tree = page_with_texts({"serif", "Synth-Regular", std::nullopt});
    const Loaded l = load(tree, {});
    EXPECT_TRUE(l.fonts.empty());
    EXPECT_TRUE(l.index.empty());
}

// Families are compared in lower case. All three spellings land on the one "serif" entry, so the
// file is read once and the index holds only the lower-cased key.
TEST(FontLoading, FamiliesDifferingInCaseLoadTheFileOnce) {
    TempFolder dir;
    const std::string path = dir.write("synth.ttf", synthetic_font("Synth-Regular"));
    const Loaded l = load(page_with_texts({"Serif", "SERIF", "serif"}), {{"serif", path}});
    ASSERT_EQ(l.fonts.size(), 1u);
    EXPECT_EQ(l.fonts[0].name, "Synth-Regular");
    EXPECT_EQ(l.index, (FontIndexByFamily{{"serif", 0}}));
}

// Beta is met first and takes index 0. The area without a family is passed over, and "beta" reuses
// entry 0. The mapped but unused "unused" file is never loaded, so the index has no key for it.
TEST(FontLoading, FontsInOrderOfFirstUse) {
    TempFolder dir;
    const std::map<std::string, std::string> files{
        {"alpha", dir.write("a.ttf", synthetic_font("Alpha"))},
        {"beta", dir.write("b.ttf", synthetic_font("Beta"))},
        {"unused", dir.write("u.ttf", synthetic_font("Unused"))},
    };
    // Family order on the page, not map order, decides font order: the map is sorted alpha, beta,
    // unused, yet Beta comes out first.
    const Loaded l = load(page_with_texts({"Beta", std::nullopt, "Alpha", "beta"}), files);
    ASSERT_EQ(l.fonts.size(), 2u);
    EXPECT_EQ(l.fonts[0].name, "Beta");
    EXPECT_EQ(l.fonts[1].name, "Alpha");
    EXPECT_EQ(l.index, (FontIndexByFamily{{"alpha", 1}, {"beta", 0}}));
}

// Each entry fails in a different way: no file, a directory, text, zero bytes, a CFF-flavoured
// sfnt, zero units per em, and a path with an embedded NUL. None of them raises an error.
// "missing" is used twice and still adds nothing, and only "good" reaches the fonts and the index.
TEST(FontLoading, UnusableFilesAreSkippedSilently) {
    TempFolder dir;
    ttftest::TtfSpec cff;
    cff.sfnt_version = "OTTO";
    ttftest::TtfSpec zero_units;
    zero_units.units_per_em = 0;
    const std::map<std::string, std::string> files{
        {"missing", dir.path("no-such-file.ttf")},
        {"directory", dir.dir().string()},
        {"garbage", dir.write("garbage.ttf", "not a font")},
        {"empty", dir.write("empty.ttf", "")},
        {"cff", dir.write("cff.otf", ttftest::build_ttf(cff))},
        {"zero", dir.write("zero.ttf", ttftest::build_ttf(zero_units))},
        {"nul", std::string("synth\0.ttf", 10)},
        {"good", dir.write("good.ttf", synthetic_font("Good"))},
    };
    // load() also checks that the failed files left no glyph sets behind, since fonts and glyph
    // sets must stay the same length.
    const Loaded l = load(
        page_with_texts({"missing", "directory", "garbage", "empty", "cff", "zero", "nul", "missing", "good"}),
        files);
    ASSERT_EQ(l.fonts.size(), 1u);
    EXPECT_EQ(l.fonts[0].name, "Good");
    EXPECT_EQ(l.index, (FontIndexByFamily{{"good", 0}}));
}

// Besides the matches the test comment names, these do not match: "Arial" (a partial name),
// "Arial_Bold" (an underscore is not read as a hyphen) and "Early-Name" (no font carries that
// name).
TEST(FontLoading, FamilyReachesALoadedFontByName) {
    TempFolder dir;
    const std::string path = dir.write("ab.ttf", synthetic_font("Arial-Bold"));
    // A family meets the fonts loaded before its area: "arial bold" finds
    // nothing at first and the font at its second area. The name matches as
    // written or with blanks for hyphens, in any case.
    const Loaded l = load(page_with_texts({"Early Name", "Arial Bold", "serif", "ARIAL-BOLD", "Arial Bold", "Arial",
                                           "Arial_Bold", "Early-Name"}),
                          {{"serif", path}});
    ASSERT_EQ(l.fonts.size(), 1u);
    // The index gains one key per spelling that matched: the hyphenated form, the blank form and
    // the mapped family.
    EXPECT_EQ(l.index, (FontIndexByFamily{{"arial bold", 0}, {"arial-bold", 0}, {"serif", 0}}));
}

// The font's PostScript name holds U+00DF, so matching has to lower-case beyond ASCII.
TEST(FontLoading, FamilyNamesAreLowerCasedFully) {
    TempFolder dir;
    ttftest::TtfSpec spec;
    spec.names = {ttftest::NameRecord{3, 1, 6, std::string("\0S\0t\0r\0a\0\xDF\0e", 12)}};
    const std::string path = dir.write("s.ttf", ttftest::build_ttf(spec));
    // "ÉCOLE" lower-cases to the map key "école". "STRASSE" is not folded to "straße" and stays
    // unmatched. "Straße" reaches the loaded font by its name.
    const Loaded l = load(page_with_texts({"ÉCOLE", "STRASSE", "Straße"}), {{"école", path}});
    ASSERT_EQ(l.fonts.size(), 1u);
    EXPECT_EQ(l.index, (FontIndexByFamily{{"straße", 0}, {"école", 0}}));
}

// Only the SERIF area uses the embedded font, as /F2. It writes a hex string of UTF-16 code units:
// 0041, the pair D83D DE00, 00E9, FFFD for the bad byte, and 0028. The other two areas keep /F1
// and write the raw bytes as a literal string, with the parenthesis escaped.
TEST(EmbeddedText, TextIsDrawnWithTheFontAsUtf16CodeUnits) {
    TempFolder dir;
    const std::string path = dir.write("s.ttf", synthetic_font("Synth"));
    // A, U+1F600 as a surrogate pair, e-acute, an invalid byte, a parenthesis.
    const AreaTree tree = page_with_texts({"SERIF", "other", std::nullopt}, "A\xF0\x9F\x98\x80\xC3\xA9\xFF(");
    PdfRenderConfig config;
    config.font_files = {{"serif", path}};
    auto doc = build_pdf_document(tree, config);
    ASSERT_TRUE(doc.has_value());
    // One embedded font gives exactly one glyph set, parallel to the fonts.
    ASSERT_EQ(doc->fonts.size(), 1u);
    ASSERT_EQ(doc->glyph_sets.size(), 1u);
    ASSERT_EQ(doc->pages.size(), 1u);
    EXPECT_EQ(doc->pages[0].content,
              "0.000 0.000 0.000 rg\nBT\n/F2 12 Tf\n72 757.89 Td\n<0041D83DDE0000E9FFFD0028> Tj\nET\n"
              "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n72 757.89 Td\n(A\xF0\x9F\x98\x80\xC3\xA9\xFF\\() Tj\nET\n"
              "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n72 757.89 Td\n(A\xF0\x9F\x98\x80\xC3\xA9\xFF\\() Tj\nET\n");
}

TEST(EmbeddedText, SpacingAndSizeAsForTheStandardFont) {
    TempFolder dir;
    const std::string path = dir.write("s.ttf", synthetic_font("Synth"));
    AreaTree tree = page_with_texts({"serif"}, "B");
    test::change_traits(tree, 1, [](Traits& t) {
        t.font_size = 10500;
        t.letter_spacing = 500;
    });
    PdfRenderConfig config;
    config.font_files = {{"serif", path}};
    auto doc = build_pdf_document(tree, config);
    ASSERT_TRUE(doc.has_value());
    // Letter spacing 500 appears as 0.5000 Tc, so the stored value is scaled by 1/1000 like the
    // font size.
    EXPECT_EQ(doc->pages[0].content,
              "0.000 0.000 0.000 rg\nBT\n/F2 10.5 Tf\n0.5000 Tc\n72 759.39 Td\n<0042> Tj\nET\n");
}

}  // namespace
}  // namespace korvo
