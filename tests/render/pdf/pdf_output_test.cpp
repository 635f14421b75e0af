// Whole files from area trees: the exact bytes of a small document, and a
// document with every kind of drawing judged by qpdf and poppler.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "image_fixture.hpp"
#include "pdf_test_support.hpp"
#include "render/pdf/builder.hpp"
#include "render/pdf/writer.hpp"
#include "support/hand_built_areas.hpp"
#include "support/outside_tools.hpp"
#include "support/png_fixture.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

using test::run_command;
using test::shell_quote;
using test::AreaTreeBuilder;

constexpr Color kBlack{0, 0, 0, 255};

TEST(PdfOutput, OneBlockDocumentExactBytes) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    Traits block;
    block.background_color = Color{230, 230, 230, 255};
    // Text inside body at (0, 0) gets the baseline 841.89 − 72 − 12 = 757.89, and the gray comes
    // out as 230 / 255 = 0.902.
    const AreaId body = b.add(page, AreaType::Block, {72000, 72000, 451276, 12000}, block);
    Traits text;
    text.color = kBlack;
    text.font_size = 12000;
    b.text(body, "Hello, world", {0, 0, 451276, 12000}, text);

    // The 9-byte version line and the 6-byte binary comment line put object 1 at offset 15.
    // /Length 124 counts 56 bytes of background and 68 of text object but not the newline before
    // "endstream". The objects run: catalog, page tree, Helvetica font, page, content stream.
    const std::string expected =
        "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"
        "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n"
        "2 0 obj\n<<\n/Type /Pages\n/Kids [4 0 R ]\n/Count 1\n>>\nendobj\n"
        "3 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n>>\nendobj\n"
        "4 0 obj\n<<\n/Type /Page\n/Parent 2 0 R\n/MediaBox [0 0 595.276 841.89]\n/Resources <<\n"
        "  /Font <<\n    /F1 3 0 R\n  >>\n>>\n/Contents 5 0 R\n>>\nendobj\n"
        "5 0 obj\n<<\n/Length 124\n>>\nstream\n"
        "0.902 0.902 0.902 rg\n72.000 757.890 451.276 12.000 re f\n"
        "0.000 0.000 0.000 rg\nBT\n/F1 12 Tf\n72 757.89 Td\n(Hello, world) Tj\nET\n"
        "\nendstream\nendobj\n"
        "xref\n0 6\n"
        "0000000000 65535 f \n"
        "0000000015 00000 n \n"
        "0000000064 00000 n \n"
        "0000000122 00000 n \n"
        "0000000192 00000 n \n"
        "0000000333 00000 n \n"
        "trailer\n<<\n/Size 6\n/Root 1 0 R\n/Info <<\n  /Title (KORVO Generated PDF)\n>>\n>>\n"
        "startxref\n508\n%%EOF\n";
    // Building the document and writing it are separate steps here, and both must succeed.
    auto doc = build_pdf_document(b.tree(), PdfRenderConfig{});
    ASSERT_TRUE(doc.has_value()) << fmt_conversion_error(doc.error());
    auto written = write_pdf(*doc);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, expected);

    // The conversion's pair, which releases the areas on the way, gives the same file.
    auto pdf = render_pdf(std::move(b.tree()));
    ASSERT_TRUE(pdf.has_value()) << fmt_conversion_error(pdf.error());
    EXPECT_EQ(*pdf, expected);
}

TEST(PdfOutput, LinkAnnotations) {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    Traits web;
    web.link_destination = "https://example.org/(korvo)";
    // The text link rect runs from the baseline 841.89 − 212 − 12 = 617.89 up to 629.89, with x
    // from 72 to 222; the 30 pt height is ignored.
    b.text(page, "External", {72000, 212000, 150000, 30000}, web);
    Traits internal;
    internal.link_destination = "section-2";
    // With zero alpha the text is not drawn, but its link is still made.
    internal.color = Color{0, 0, 0, 0};
    b.text(page, "Internal", {72000, 232000, 150000, 12000}, internal);
    Traits leader;
    leader.link_destination = "mailto:a@example.org";
    // A leader without a pattern links over its whole 10 × 5 pt box, from 836.89 to 841.89.
    b.add(page, AreaType::Leader, {0, 0, 10000, 5000}, leader);

    auto pdf = render_pdf(std::move(b.tree()));
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdftest::check_xref(*pdf), "");
    // Annotations take the numbers after the content stream, 6 to 8, in walk order, and the page
    // lists them in /Annots.
    EXPECT_NE(pdftest::object_text(*pdf, 4).find("/Annots [6 0 R 7 0 R 8 0 R ]\n"), std::string::npos);
    // External targets become a URI action with the parentheses escaped, and internal ones a /Dest
    // string; rects keep two decimals.
    EXPECT_EQ(pdftest::object_text(*pdf, 6),
              "6 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [72.00 617.89 222.00 629.89]\n/P 4 0 R\n"
              "/Border [0 0 0]\n/A <<\n  /S /URI\n  /URI (https://example.org/\\(korvo\\))\n>>\n>>\nendobj\n");
    EXPECT_EQ(pdftest::object_text(*pdf, 7),
              "7 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [72.00 597.89 222.00 609.89]\n/P 4 0 R\n"
              "/Border [0 0 0]\n/Dest (section-2)\n>>\nendobj\n");
    EXPECT_EQ(pdftest::object_text(*pdf, 8),
              "8 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [0.00 836.89 10.00 841.89]\n/P 4 0 R\n"
              "/Border [0 0 0]\n/A <<\n  /S /URI\n  /URI (mailto:a@example.org)\n>>\n>>\nendobj\n");
}

// Two pages with everything the page content writer draws.
AreaTree rich_tree() {
    AreaTreeBuilder b;
    const AreaId page = b.page();
    // The body region offsets every area below it by 72 pt on both axes.
    const AreaId body = b.add(page, AreaType::RegionBody, {72000, 72000, 451276, 697890});

    Traits heading;
    heading.color = Color{20, 40, 160, 255};
    heading.font_size = 18000;
    b.text(body, "Rendered by korvo (test)", {0, 0, 400000, 20000}, heading);

    Traits boxed;
    boxed.background_color = Color{255, 240, 200, 255};
    boxed.border_widths = Sides<Length>{2000, 2000, 2000, 2000};
    boxed.border_colors = Sides<Color>{kBlack, kBlack, kBlack, kBlack};
    boxed.border_styles = Sides<BorderStyle>{BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid};
    // Corners of 6, 6, 12 and 0 pt together with opacity 0.6 put the rounded path and a graphics
    // state on the same area.
    boxed.border_radii = CornerRadii{6000, 6000, 12000, 0};
    boxed.opacity = 0.6;
    b.add(body, AreaType::Block, {0, 30000, 200000, 40000}, boxed);

    Traits sides;
    sides.border_widths = Sides<Length>{1000, 3000, 1000, 500};
    sides.border_colors = Sides<Color>{Color{200, 0, 0, 255}, kBlack, Color{0, 150, 0, 255}, kBlack};
    // Each side has its own width, color and style.
    sides.border_styles = Sides<BorderStyle>{BorderStyle::Dashed, BorderStyle::Dotted, BorderStyle::Double, BorderStyle::Solid};
    b.add(body, AreaType::Block, {220000, 30000, 200000, 40000}, sides);

    Traits clip;
    clip.overflow = Overflow::Hidden;
    clip.background_color = Color{220, 220, 255, 255};
    const AreaId clipped = b.add(body, AreaType::Block, {0, 80000, 100000, 14000}, clip);
    // 300 pt of text sits inside a 100 pt Hidden box, so most of it lies outside the clip.
    b.add(clipped, AreaType::Text, {2000, 1000, 300000, 12000}, {},
          test::NewContent::text("Clipped text that runs on past its box"));

    Traits rule;
    rule.leader_pattern = "rule";
    rule.rule_style = "dashed";
    rule.rule_thickness = 1000;
    b.add(body, AreaType::Leader, {0, 100000, 300000, 12000}, rule);

    Traits spaced;
    spaced.letter_spacing = 1000;
    spaced.word_spacing = 4000;
    b.text(body, "Spaced words here", {0, 120000, 400000, 12000}, spaced);

    Traits web;
    web.color = Color{0, 0, 255, 255};
    web.link_destination = "https://example.org/(korvo)";
    b.text(body, "External link", {0, 140000, 150000, 12000}, web);
    Traits internal;
    internal.link_destination = "section-2";
    b.text(body, "Internal link", {0, 160000, 150000, 12000}, internal);

    std::vector<std::uint8_t> rgba;
    // Sixteen RGBA pixels for the 4 × 4 PNG: red rises and blue falls by 16 per pixel, green stays
    // 128, and alpha climbs from 0 to 120 in steps of 8.
    for (int i = 0; i < 16; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 16), 128, static_cast<std::uint8_t>(255 - i * 16),
                                 static_cast<std::uint8_t>(i * 8)});
    }
    b.add(body, AreaType::Image, {0, 180000, 40000, 40000}, {},
          test::NewContent::image(test::make_png(test::PngSpec{4, 4, 6, 8, true}, rgba)));
    Traits faded;
    faded.opacity = 0.6;
    faded.background_color = Color{0, 128, 0, 255};
    // A JPEG with opacity and a background; its "Over" child is drawn after the image.
    const AreaId photo = b.add(body, AreaType::Image, {60000, 180000, 40000, 40000}, faded,
                               test::NewContent::image(test::make_flat_jpeg(3)));
    b.text(photo, "Over", {2000, 2000, 30000, 10000});

    // A second page of a different size, 612 × 792 pt.
    const AreaId second = b.page(612000, 792000);
    b.text(second, "Second page", {72000, 72000, 300000, 12000});
    return std::move(b.tree());
}

TEST(PdfOutput, OutsideReadersAcceptTheFile) {
    // A missing tool fails the test rather than skipping it.
    ASSERT_TRUE(test::tool_available("qpdf"));
    ASSERT_TRUE(test::tool_available("pdftotext"));
    ASSERT_TRUE(test::tool_available("pdftoppm"));
    auto pdf = render_pdf(rich_tree());
    ASSERT_TRUE(pdf.has_value()) << fmt_conversion_error(pdf.error());
    EXPECT_EQ(pdftest::check_xref(*pdf), "");
    test::TempFolder dir;
    const std::string path = dir.write("rich.pdf", *pdf);

    const auto check = run_command("qpdf --check " + shell_quote(path) + " 2>&1");
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;

    const auto text = run_command("pdftotext " + shell_quote(path) + " - 2>&1");
    EXPECT_EQ(text.exit_code, 0);
    // The clipped text is not looked for. Each listed string must come through text extraction,
    // the second page's included.
    for (const char* expected : {"Rendered by korvo (test)", "Spaced words here", "External link", "Internal link",
                                 "Over", "Second page"}) {
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << " in:\n" << text.output;
    }

    // Rendering both pages leaves nothing on the error stream.
    const std::string prefix = dir.path("page");
    // -r 30 renders at 30 dpi. "2>&1 >/dev/null" sends stderr to the captured output before stdout
    // goes to /dev/null, so output holds only the error stream.
    const auto render = run_command("pdftoppm -r 30 -png " + shell_quote(path) + " " + shell_quote(prefix) +
                                    " 2>&1 >/dev/null");
    EXPECT_EQ(render.exit_code, 0);
    EXPECT_EQ(render.output, "");
    // pdftoppm names one file per page as prefix-N.png.
    EXPECT_FALSE(test::read_file(prefix + "-1.png").empty());
    EXPECT_FALSE(test::read_file(prefix + "-2.png").empty());
}

}  // namespace
}  // namespace korvo
