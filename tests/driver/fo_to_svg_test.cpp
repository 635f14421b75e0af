/*
 * Tests that fo_to_svg turns small FO documents into exact SVG text and keeps control characters
 * from breaking the XML. Each case builds its input with the fixture helpers document and fo_page,
 * converts it, stops on a conversion error with the formatted message, and then compares the whole
 * output byte for byte. The expected strings show three output shapes. A document with no page
 * gives a bare svg element with no xlink namespace. One page gives a sized svg with a viewBox.
 * Several pages give one g element per page, numbered from 1.
 */
#include <gtest/gtest.h>

#include "driver/document_fixture.hpp"
#include "driver/driver.hpp"
#include "support/outside_tools.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

using namespace driver_test;
using test::document;

// Shared start of every one-page result; it stops inside the svg start tag, so each case appends
// its own size attributes.
constexpr const char* kOnePageHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";

// Whitespace matters in these strings. The one-page results end at "</svg>" with no newline, while
// the two-page result ends with "\n".
TEST(FoToSvg, Documents) {
    struct Case {
        const char* name;
        std::string document;
        std::string expected;
    };
    // In the rule case the line runs from x 72 to 523.276, which is 72 short of the 595.276 page
    // width, the same 72 at which the text starts.
    const Case cases[] = {
        {"no page", document(""),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"header and footer",
         document(fo_page("<fo:block>Body &amp; more</fo:block>", "m", kHeaderAndFooter), kSmallMasters),
         std::string(kOnePageHead) +
             "width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">\n"
             "  <text x=\"0\" y=\"12\" font-size=\"12\" fill=\"#000000\" font-family=\"serif\">Title</text>\n"
             "  <text x=\"0\" y=\"102\" font-size=\"12\" fill=\"#000000\" font-family=\"serif\">Foot</text>\n"
             "  <text x=\"0\" y=\"102\" font-size=\"12\" fill=\"#000000\" font-family=\"serif\">1</text>\n"
             "  <text x=\"0\" y=\"22\" font-size=\"12\" fill=\"#000000\" font-family=\"serif\">Body &amp; more</text>\n"
             "</svg>"},
        {"rule leader and a second block",
         document(fo_page("<fo:block>C</fo:block><fo:block><fo:leader leader-pattern=\"rule\"/></fo:block>")),
         std::string(kOnePageHead) +
             "width=\"595.276\" height=\"841.89\" viewBox=\"0 0 595.276 841.89\">\n"
             "  <text x=\"72\" y=\"84\" font-size=\"12\" fill=\"#000000\" font-family=\"serif\">C</text>\n"
             "  <line x1=\"72\" y1=\"90\" x2=\"523.276\" y2=\"90\" stroke=\"#000000\" stroke-width=\"1\" />\n"
             "</svg>"},
        {"two pages",
         document(fo_page("<fo:block color=\"#ff8000\">A</fo:block>") + fo_page("")),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
         "  <g id=\"page-1\">\n"
         "      <text x=\"72\" y=\"84\" font-size=\"12\" fill=\"#ff8000\" font-family=\"serif\">A</text>\n"
         "  </g>\n"
         "  <g id=\"page-2\">\n"
         "  </g>\n"
         "</svg>\n"},
    };
    // ASSERT_TRUE ends the whole test at the first case that fails to convert, so later cases are
    // not reached.
    for (const Case& c : cases) {
        Result<std::string> svg = fo_to_svg(c.document);
        ASSERT_TRUE(svg) << c.name << ": " << fmt_conversion_error(svg.error());
        EXPECT_EQ(*svg, c.expected) << c.name;
    }
}

// U+0000 from a character reference, other controls from CDATA: the output
// stays well-formed.
TEST(FoToSvg, ControlCharactersStayWellFormed) {
    Result<std::string> svg = fo_to_svg(document(fo_page("<fo:block>a&#0;b<![CDATA[\x01<&>]]></fo:block>")));
    ASSERT_TRUE(svg);
    // Both the U+0000 from the character reference and the 0x01 from CDATA come out as the same
    // three escaped bytes, and the escaped literal is split so that "b" is not read as part of the
    // hex escape.
    EXPECT_NE(svg->find(">a\xEF\xBF\xBD" "b</text>"), std::string::npos);
    EXPECT_NE(svg->find(">\xEF\xBF\xBD&lt;&amp;&gt;</text>"), std::string::npos);
    // The string checks above run first; from here the SVG is written to a temporary file and
    // parsed by xmllint.
    REQUIRE_TOOL("xmllint");
    test::TempFolder folder;
    // "2>&1" merges xmllint's error stream into the captured output, so a parse complaint appears
    // in the failure message.
    const test::CommandResult lint =
        test::run_command("xmllint --noout " + test::shell_quote(folder.write("controls.svg", *svg)) + " 2>&1");
    EXPECT_EQ(lint.exit_code, 0) << lint.output;
}

}  // namespace
}  // namespace korvo
