#include <gtest/gtest.h>

#include "driver/document_fixture.hpp"
#include "driver/driver.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

using namespace driver_test;
using test::document;
using namespace std::literals;

TEST(FoToText, Documents) {
    // The 40-dash rule the text writer puts between a region and the body.
    const std::string rule(40, '-');
    struct Case {
        const char* name;
        std::string document;
        std::string expected;
    };
    const Case cases[] = {
        {"no page", document("<fo:block>outside</fo:block>"), ""},
        {"two pages", document(fo_page("<fo:block>A</fo:block>") + fo_page("<fo:block>B</fo:block>")),
         "A\n\f--- Page 2 ---\n\nB\n"},
        // Regions come before the flow in a page's children; runs and page numbers join without separators.
        {"header and footer",
         document(fo_page("<fo:block>Body &amp; more</fo:block>", "m", kHeaderAndFooter), kSmallMasters),
         "Title\n" + rule + "\n" + rule + "\nFoot1\nBody & more\n"},
        {"footnote",
         document(fo_page("<fo:block>Text<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body>"
                          "<fo:block>Note</fo:block></fo:footnote-body></fo:footnote></fo:block>")),
         "Text1\n\n---\n\n[Footnote] Note\n"},
        // A dots leader spans the block's whole inner width (451.276pt / 5pt gives 90 dots); a rule adds nothing.
        {"leaders",
         document(fo_page("<fo:block>A<fo:leader leader-pattern=\"dots\"/>B</fo:block>"
                          "<fo:block>C<fo:leader leader-pattern=\"rule\"/>D</fo:block>")),
         "A" + std::string(90, '.') + "B\nCD\n"},
        {"citations forward and unknown",
         document(fo_page("<fo:block>see <fo:page-number-citation ref-id=\"x\"/> or "
                          "<fo:page-number-citation ref-id=\"nope\"/></fo:block>") +
                  fo_page("<fo:block id=\"x\">X</fo:block>")),
         "see2or??\n\f--- Page 2 ---\n\nX\n"},
        {"references and CDATA", document(fo_page("<fo:block>a&#0;b<![CDATA[ <&> ]]></fo:block>")),
         "a\0b <&>\n"s},
    };
    // Each case is converted on its own, and the name is printed with any error or mismatch.
    for (const Case& c : cases) {
        Result<std::string> text = fo_to_text(c.document);
        ASSERT_TRUE(text) << c.name << ": " << fmt_conversion_error(text.error());
        EXPECT_EQ(*text, c.expected) << c.name;
    }
}

// Marker c7 holds "M7" on the first page, so that page's header reads M7 and its rule follows.
TEST(FoToText, ManyMarkerClassesThenManyPages) {
    // A first page with 30,000 marker classes, then 30,000 pages that each
    // retrieve one class: from their own flow, or nothing when it has none.
    constexpr int kCount = 30000;
    const std::string rule(40, '-');
    // Every page shares this region-before, which retrieves class c7 only.
    const std::string header =
        R"(<fo:static-content flow-name="xsl-region-before"><fo:retrieve-marker retrieve-class-name="c7"/></fo:static-content>)";
    std::string first = "<fo:block>B";
    for (int i = 0; i < kCount; ++i) {
        std::string n;
        append_uint(n, i);
        first += R"(<fo:marker marker-class-name="c)" + n + R"("><fo:block>M)" + n + "</fo:block></fo:marker>";
    }
    first += "</fo:block>";
    std::string doc = fo_page(first, "m", header);
    std::string expected = "M7\n" + rule + "\nB\n";
    // Pages run from 2 to kCount + 1, so the document has 30,001 pages in all. Even pages define
    // their own c7 and show "P<n>" in the header. Odd pages define none, and their expected text
    // has neither a header line nor a rule.
    for (int page = 2; page <= kCount + 1; ++page) {
        std::string n;
        append_uint(n, page);
        if (page % 2 == 0) {
            doc += fo_page(R"(<fo:block>B<fo:marker marker-class-name="c7"><fo:block>P)" + n +
                               "</fo:block></fo:marker></fo:block>",
                           "m", header);
            expected += "\f--- Page " + n + " ---\n\nP" + n + "\n" + rule + "\nB\n";
        } else {
            doc += fo_page("<fo:block>B</fo:block>", "m", header);
            expected += "\f--- Page " + n + " ---\n\nB\n";
        }
    }
    // Uses convert_string with OutputFormat::Text rather than fo_to_text, with kSmallMasters
    // passed to document.
    auto text = convert_string(OutputFormat::Text, document(doc, kSmallMasters));
    ASSERT_TRUE(text.has_value()) << fmt_conversion_error(text.error());
    // == inside EXPECT_TRUE reports only true or false, so a mismatch prints no dump of these very
    // long strings.
    EXPECT_TRUE(*text == expected);
}

TEST(FoToText, ReadingErrorsEndTheConversion) {
    // An unknown fo element fails during reading, and no text at all is returned.
    Result<std::string> text = fo_to_text(document("<fo:nonsense/>"));
    ASSERT_FALSE(text);
    EXPECT_EQ(fmt_conversion_error(text.error()), "Invalid element: Unknown FO element: nonsense");
}

}  // namespace
}  // namespace korvo
