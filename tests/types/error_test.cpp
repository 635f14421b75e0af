/*
 * Checks the text of every ConversionError kind and how source locations print. It also checks
 * that the fail helpers give a failed Result holding the right error.
 */
#include <gtest/gtest.h>

#include <string>

#include "types/error.hpp"

namespace korvo {
namespace {

TEST(ConversionErrorText, EveryVariant) {
    struct Case {
        ConversionError error;
        std::string text;
    };
    // A location of 0,0 prints as unknown, and only when both parts are zero, as the 57,0 case
    // shows. InvalidNesting takes the parent first but names the child first in its text.
    const Case cases[] = {
        {{err::XmlParseAt{"unexpected end", {3, 14}}}, "XML parsing error at line 3, column 14: unexpected end"},
        {{err::XmlParseAt{"bad", {0, 0}}}, "XML parsing error at unknown location: bad"},
        {{err::XmlParseAt{"bad", {57, 0}}}, "XML parsing error at line 57, column 0: bad"},
        {{err::XmlParse{"oops"}}, "XML parsing error: oops"},
        {{err::EntityResolution{"Unknown entity: &foo;", {0, 9}}},
         "Entity resolution error at line 0, column 9: Unknown entity: &foo;"},
        {{err::InvalidPropertyValue{"font-size", "big"}}, "Invalid property value for font-size: big"},
        {{err::UnknownProperty{"FontSize"}}, "Unknown property: FontSize"},
        {{err::InvalidElement{"Unknown FO element: blok"}}, "Invalid element: Unknown FO element: blok"},
        {{err::InvalidNesting{"block", "root"}}, "Invalid element nesting: root cannot be a child of block"},
        {{err::MissingAttribute{"conditional-page-master-reference", "master-reference"}},
         "Missing required attribute master-reference on element conditional-page-master-reference"},
        {{err::PropertyValidation{{"font-size", "Length(-1pt)", "must not be negative"}}},
         "Property validation error for font-size: Length(-1pt) - must not be negative"},
        {{err::Io{2, "No such file or directory (os error 2)"}}, "I/O error: No such file or directory (os error 2)"},
        {ConversionError::parse("Division by zero"), "Parse error: Division by zero"},
        {ConversionError::other("Unknown image format"), "Unknown image format"},
        {ConversionError::other(""), ""},
        {ConversionError::other(std::string("a\0b", 3)), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fmt_conversion_error(c.error), c.text);
    }
}

TEST(SourceLocationText, UnknownOnlyWhenBothZero) {
    EXPECT_EQ(fmt_source_location({0, 0}), "unknown location");
    EXPECT_EQ(fmt_source_location({0, 5}), "line 0, column 5");
    EXPECT_EQ(fmt_source_location({57, 0}), "line 57, column 0");
    // The largest 64-bit value prints in full, without wrapping.
    EXPECT_EQ(fmt_source_location({18446744073709551615u, 1}), "line 18446744073709551615, column 1");
}

TEST(ResultForm, FailHelpersCarryTheError) {
    // fail_parse converts to a failed Result<int>, so the helper works for any value type.
    auto f = []() -> Result<int> { return fail_parse("x"); };
    auto r = f();
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().is<err::Parse>());
    EXPECT_EQ(r.error().as<err::Parse>().message, "x");
    auto g = []() -> Result<int> { return fail_other("y"); };
    EXPECT_EQ(fmt_conversion_error(g().error()), "y");
}

}  // namespace
}  // namespace korvo
