// Outside readers judge text drawn with embedded fonts: qpdf checks the
// file, pdffonts lists the fonts, pdftotext extracts the text and pdftoppm
// renders the glyphs.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <string>

#include "pdf_test_support.hpp"
#include "render/pdf/builder.hpp"
#include "render/pdf/writer.hpp"
#include "support/hand_built_areas.hpp"
#include "support/outside_tools.hpp"
#include "support/temp_folder.hpp"
#include "ttf_fixture.hpp"

namespace korvo {
namespace {

using test::run_command;
using test::shell_quote;
using test::TempFolder;

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A 200 x 100 pt page: "Héllo Ж" in DejaVu Sans at 40 pt from (10, 10) and
// "AAA" in the synthetic font (A is a filled square) at 30 pt from (10, 60),
// both in points from the top left.
struct Sample {
    TempFolder dir;
    std::string path;
};

void add_text(test::AreaTreeBuilder& b, AreaId page, const std::string& family, const std::string& text, Length y,
              Length size) {
    Traits traits;
    traits.font_family = family;
    traits.font_size = size;
    b.text(page, text, {10000, y, 180000, size}, traits);
}

void write_sample(Sample& s) {
    ttftest::TtfSpec spec;
    spec.advances = {500, 1000};
    spec.cmap = {{U'A', 1}};
    const std::string synth = s.dir.write("synth.ttf", ttftest::build_ttf(spec));

    test::AreaTreeBuilder b;
    const AreaId page = b.page(200000, 100000);
    add_text(b, page, "DejaVu Sans", "H\u00E9llo \u0416", 10000, 40000);
    add_text(b, page, "Synth", "AAA", 60000, 30000);

    PdfRenderConfig config;
    config.font_files = {{"dejavu sans", kDejaVuSans}, {"synth", synth}};
    auto doc = build_pdf_document(b.tree(), config);
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->fonts.size(), 2u);
    auto pdf = write_pdf(*doc);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdftest::check_xref(*pdf), "");
    s.path = s.dir.write("fonts.pdf", *pdf);
}

class EmbeddedFontReaders : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        write_sample(sample_);
    }
    Sample sample_;
};

TEST_F(EmbeddedFontReaders, QpdfFindsNoErrors) {
    REQUIRE_TOOL("qpdf");
    const auto r = run_command("qpdf --check " + shell_quote(sample_.path) + " 2>&1");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("No syntax or stream encoding errors found"), std::string::npos) << r.output;
}

TEST_F(EmbeddedFontReaders, PdffontsListsBothFontsEmbeddedWithUnicodeMaps) {
    REQUIRE_TOOL("pdffonts");
    const auto r = run_command("pdffonts " + shell_quote(sample_.path) + " 2>&1");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // Columns: name, type, encoding, embedded, subset, unicode map, object.
    for (const std::string font : {"DejaVuSans", "Synth-Regular"}) {
        SCOPED_TRACE(font);
        const auto at = r.output.find("\n" + font + " ");
        ASSERT_NE(at, std::string::npos) << r.output;
        const std::string line = r.output.substr(at + 1, r.output.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("CID TrueType"), std::string::npos) << line;
        EXPECT_NE(line.find("Identity-H"), std::string::npos) << line;
        EXPECT_NE(line.find("yes no  yes"), std::string::npos) << line;
    }
}

TEST_F(EmbeddedFontReaders, PdftotextExtractsTheText) {
    REQUIRE_TOOL("pdftotext");
    const auto r = run_command("pdftotext -layout " + shell_quote(sample_.path) + " - 2>&1");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("H\u00E9llo \u0416"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("AAA"), std::string::npos) << r.output;
}

struct Gray {
    int width = 0;
    int height = 0;
    std::string pixels;
    // Pixels darker than mid grey in the box (points = pixels at 72 dpi).
    int dark(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x)
                if (static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128) ++n;
        return n;
    }
};

// A binary PGM as pdftoppm writes it: "P5\n{w} {h}\n255\n" and the bytes.
Gray read_pgm(const std::string& bytes) {
    Gray g;
    std::size_t pos = 3;
    auto number = [&](int& out) {
        const auto r = std::from_chars(bytes.data() + pos, bytes.data() + bytes.size(), out);
        pos = static_cast<std::size_t>(r.ptr - bytes.data()) + 1;
    };
    int max = 0;
    if (bytes.rfind("P5\n", 0) != 0) return g;
    number(g.width);
    number(g.height);
    number(max);
    if (max != 255 || bytes.size() - pos < static_cast<std::size_t>(g.width) * g.height) return Gray{};
    g.pixels = bytes.substr(pos, static_cast<std::size_t>(g.width) * g.height);
    return g;
}

TEST_F(EmbeddedFontReaders, PdftoppmRendersTheGlyphs) {
    REQUIRE_TOOL("pdftoppm");
    const std::string out = sample_.dir.path("page");
    const auto r = run_command("pdftoppm -r 72 -gray -singlefile " + shell_quote(sample_.path) + " " +
                               shell_quote(out) + " 2>&1");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Gray g = read_pgm(test::read_file(out + ".pgm"));
    ASSERT_EQ(g.width, 200);
    ASSERT_EQ(g.height, 100);
    // "Héllo Ж" lies in x 10-170, y 10-50; the three squares of "AAA" (each
    // 0.8 by 0.7 em at 30 pt) in x 10-100, y 60-90.
    EXPECT_GT(g.dark(10, 10, 170, 50), 200);
    EXPECT_GT(g.dark(10, 60, 100, 90), 3 * 18 * 15);
    // Between the squares (the advance is one em, the square ends at 0.9).
    EXPECT_EQ(g.dark(38, 75, 40, 80), 0);
    // Nothing drawn right of the text.
    EXPECT_EQ(g.dark(180, 0, 200, 100), 0);
}

}  // namespace
}  // namespace korvo
