#include <gtest/gtest.h>

#include "driver/document_fixture.hpp"
#include "driver/driver.hpp"

namespace korvo {
namespace {

using namespace driver_test;
using namespace std::literals;

TEST(FoToText, Documents) {
    const std::string rule(40, '-');
    struct Case {
        const char* name;
        std::string document;
        std::string expected;
    };
    const Case cases[] = {
        {"no page", fo_document("<fo:block>outside</fo:block>"), ""},
        {"two pages", fo_document(fo_page("<fo:block>A</fo:block>") + fo_page("<fo:block>B</fo:block>")),
         "A\n\f--- Page 2 ---\n\nB\n"},
        // Regions come before the flow in a page's children; runs and page numbers join without separators.
        {"header and footer",
         fo_document(std::string(kSmallMasters) + fo_page("<fo:block>Body &amp; more</fo:block>", "m", kHeaderAndFooter)),
         "Title\n" + rule + "\n" + rule + "\nFoot1\nBody & more\n"},
        {"footnote",
         fo_document(fo_page("<fo:block>Text<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body>"
                             "<fo:block>Note</fo:block></fo:footnote-body></fo:footnote></fo:block>")),
         "Text1\n\n---\n\n[Footnote] Note\n"},
        // A dots leader spans the block's whole inner width (451.276pt / 5pt gives 90 dots); a rule adds nothing.
        {"leaders",
         fo_document(fo_page("<fo:block>A<fo:leader leader-pattern=\"dots\"/>B</fo:block>"
                             "<fo:block>C<fo:leader leader-pattern=\"rule\"/>D</fo:block>")),
         "A" + std::string(90, '.') + "B\nCD\n"},
        {"citations forward and unknown",
         fo_document(fo_page("<fo:block>see <fo:page-number-citation ref-id=\"x\"/> or "
                             "<fo:page-number-citation ref-id=\"nope\"/></fo:block>") +
                     fo_page("<fo:block id=\"x\">X</fo:block>")),
         "see2or??\n\f--- Page 2 ---\n\nX\n"},
        {"references and CDATA", fo_document(fo_page("<fo:block>a&#0;b<![CDATA[ <&> ]]></fo:block>")),
         "a\0b <&>\n"s},
    };
    for (const Case& c : cases) {
        Result<std::string> text = fo_to_text(c.document);
        ASSERT_TRUE(text) << c.name << ": " << fmt_conversion_error(text.error());
        EXPECT_EQ(*text, c.expected) << c.name;
    }
}

TEST(FoToText, ReadingErrorsEndTheConversion) {
    Result<std::string> text = fo_to_text(fo_document("<fo:nonsense/>"));
    ASSERT_FALSE(text);
    EXPECT_EQ(fmt_conversion_error(text.error()), "Invalid element: Unknown FO element: nonsense");
}

}  // namespace
}  // namespace korvo
