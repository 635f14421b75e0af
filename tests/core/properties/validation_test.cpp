/*
 * Checks validate_properties against attribute lists: build_property_list parses each case into a
 * PropertyList, which is then validated, and the result is compared with "ok" or the exact error
 * text. The cases cover range rules, allowed-word rules, font-size and line-height checks,
 * shorthands that expand into longhands, which error wins when several properties fail, and which
 * values are skipped. Further tests confirm that only a list's own slots are checked, and they
 * call the rule-table and error-building helpers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/properties/attributes.hpp"
#include "core/properties/validation.hpp"

namespace korvo {
namespace {

// "ok", or the display text of the validation error.
std::string validate(std::vector<Attribute> attributes) {
    // The list is built with no parent, so only the given attributes are checked.
    PropertyList list;
    build_property_list(list, AttributeList{std::move(attributes)});
    Result<void> r = validate_properties(list);
    if (r) return "ok";
    // A wrong error type records a failure, but the text is still returned so the case comparison
    // reports it too.
    EXPECT_TRUE(r.error().is<err::PropertyValidation>());
    return fmt_conversion_error(r.error());
}

// Shared fragments of the expected messages. Each error reads prefix, property name, the value's
// debug text, " - ", then the message and an optional suggestion.
const std::string kPrefix = "Property validation error for ";
const std::string kTextAlign = "start, end, center, justify, left, right";
const std::string kBorderStyles = "none, solid, dashed, dotted, double, groove, ridge, inset, outset";
const std::string kBreaks = "auto, column, page, even-page, odd-page";
// The hint starts with a space because it is appended directly after the message.
const std::string kLineHeightHint = " Suggestion: Use a positive length, positive number, or 'normal'";

struct Case {
    std::vector<Attribute> attributes;
    std::string want;
};

// Range rules accept Integers and Numbers alike, so column-count 1.5 passes and 255.5 fails. NaN
// fails every range, and a length is checked by its point value, as z-index 1000000.5pt shows.
// Opacity 50% passes as the fraction 0.5, and a list is not numeric. Allowed words match
// case-sensitively, and a non-string value gets "Expected one of" with no suggestion. Shorthands
// are expanded first, so errors name a longhand such as border-left-style or font-size.
TEST(ValidateProperties, AttributesToMessages) {
    // For font-size, only lengths are checked for sign, and 0.0004pt already rounds to 0pt.
    // Negative percentages, em values, relative keywords and calc pass, while integers, colours
    // and plain strings are rejected. For line-height, Integer 0 and Number 0.0 both fail as
    // multipliers, 1em passes and calc does not, and the font shorthand gives Number 0.0 for "/0".
    // When several properties fail, the lowest property id wins whatever the attribute order;
    // these cases show column-count below text-align below opacity.
    const Case cases[] = {
        // Ranges.
        {{{"column-count", "0"}},
         kPrefix + "column-count: Integer(0) - Value 0 is out of range (must be 1-255) Suggestion: Column count "
                   "must be between 1 and 255 columns"},
        {{{"column-count", "255"}}, "ok"},
        {{{"column-count", "1"}}, "ok"},
        {{{"column-count", "1.5"}}, "ok"},
        {{{"column-count", "255.5"}},
         kPrefix + "column-count: Number(255.5) - Value 255.5 is out of range (must be 1-255) Suggestion: Column "
                   "count must be between 1 and 255 columns"},
        {{{"orphans", "0"}},
         kPrefix + "orphans: Integer(0) - Value 0 is out of range (must be 1-999) Suggestion: Orphans must be "
                   "between 1 and 999 lines at the bottom of a page"},
        {{{"widows", "1000"}},
         kPrefix + "widows: Integer(1000) - Value 1000 is out of range (must be 1-999) Suggestion: Widows must be "
                   "between 1 and 999 lines at the top of a page"},
        {{{"z-index", "-999999"}}, "ok"},
        {{{"z-index", "1000000"}},
         kPrefix + "z-index: Integer(1000000) - Value 1000000 is out of range (must be -999999-999999) "
                   "Suggestion: Z-index must be between -999999 and 999999"},
        {{{"z-index", "12pt"}}, "ok"},
        {{{"z-index", "1000000.5pt"}},
         kPrefix + "z-index: Length(Length(1000000.5pt)) - Value 1000000.5 is out of range (must be "
                   "-999999-999999) Suggestion: Z-index must be between -999999 and 999999"},
        {{{"opacity", "1.5"}},
         kPrefix + "opacity: Number(1.5) - Value 1.5 is out of range (must be 0-1) Suggestion: Use a value between "
                   "0.0 (fully transparent) and 1.0 (fully opaque)"},
        {{{"opacity", "50%"}}, "ok"},
        {{{"opacity", "0"}}, "ok"},
        {{{"opacity", "-0.001"}},
         kPrefix + "opacity: Number(-0.001) - Value -0.001 is out of range (must be 0-1) Suggestion: Use a value "
                   "between 0.0 (fully transparent) and 1.0 (fully opaque)"},
        {{{"opacity", "nan"}},
         kPrefix + "opacity: Number(NaN) - Value NaN is out of range (must be 0-1) Suggestion: Use a value between "
                   "0.0 (fully transparent) and 1.0 (fully opaque)"},
        {{{"column-count", "two"}},
         kPrefix + "column-count: String(\"two\") - Expected numeric value for range validation"},
        {{{"column-count", "2 3"}},
         kPrefix + "column-count: List([Integer(2), Integer(3)]) - Expected numeric value for range validation"},
        // Allowed texts.
        {{{"text-align", "left"}}, "ok"},
        {{{"text-align", "Left"}},
         kPrefix + "text-align: String(\"Left\") - 'Left' is not a valid value Suggestion: Use one of: " + kTextAlign},
        {{{"text-align", "5pt"}}, kPrefix + "text-align: Length(Length(5pt)) - Expected one of: " + kTextAlign},
        {{{"text-align", "left right"}},
         kPrefix + "text-align: List([String(\"left\"), String(\"right\")]) - Expected one of: " + kTextAlign},
        {{{"text-align", "a\"b\\"}},
         kPrefix + "text-align: String(\"a\\\"b\\\\\") - 'a\"b\\' is not a valid value Suggestion: Use one of: " +
             kTextAlign},
        {{{"overflow", "auto"}}, "ok"},
        {{{"overflow", "clip"}},
         kPrefix + "overflow: String(\"clip\") - 'clip' is not a valid value Suggestion: Use one of: visible, "
                   "hidden, scroll, auto"},
        {{{"border-top-style", "hidden"}},
         kPrefix + "border-top-style: String(\"hidden\") - 'hidden' is not a valid value Suggestion: Use one of: " +
             kBorderStyles},
        {{{"border-top-style", "none"}}, "ok"},
        {{{"border-end-style", "red"}}, kPrefix + "border-end-style: Color(Color(#ff0000)) - Expected one of: " +
                                            kBorderStyles},
        {{{"border-style", "solid bogus"}},
         kPrefix + "border-left-style: String(\"bogus\") - 'bogus' is not a valid value Suggestion: Use one of: " +
             kBorderStyles},
        {{{"border", "1pt wavy red"}},
         kPrefix + "border-bottom-style: String(\"wavy\") - 'wavy' is not a valid value Suggestion: Use one of: " +
             kBorderStyles},
        {{{"break-before", "even-page"}}, "ok"},
        {{{"break-before", "left"}},
         kPrefix + "break-before: String(\"left\") - 'left' is not a valid value Suggestion: Use one of: " + kBreaks},
        {{{"break-after", "always"}},
         kPrefix + "break-after: String(\"always\") - 'always' is not a valid value Suggestion: Use one of: " +
             kBreaks},
        // font-size.
        {{{"font-size", "0pt"}},
         kPrefix + "font-size: Length(Length(0pt)) - Length value 0 must be positive Suggestion: Font size must be "
                   "greater than 0"},
        {{{"font-size", "-1.5pt"}},
         kPrefix + "font-size: Length(Length(-1.5pt)) - Length value -1.5 must be positive Suggestion: Font size "
                   "must be greater than 0"},
        {{{"font-size", "0.0004pt"}},
         kPrefix + "font-size: Length(Length(0pt)) - Length value 0 must be positive Suggestion: Font size must be "
                   "greater than 0"},
        {{{"font-size", "-20%"}}, "ok"},
        {{{"font-size", "larger"}}, "ok"},
        {{{"font-size", "calc(1pt-5pt)"}}, "ok"},
        {{{"font-size", "1.5em"}}, "ok"},
        {{{"font-size", "12"}}, kPrefix + "font-size: Integer(12) - Expected length value"},
        {{{"font-size", " small"}}, kPrefix + "font-size: String(\"small\") - Expected length value"},
        {{{"font-size", "red"}}, kPrefix + "font-size: Color(Color(#ff0000)) - Expected length value"},
        {{{"font", "bold 0pt serif"}},
         kPrefix + "font-size: Length(Length(0pt)) - Length value 0 must be positive Suggestion: Font size must be "
                   "greater than 0"},
        // line-height.
        {{{"line-height", "normal"}}, "ok"},
        {{{"line-height", "1.5"}}, "ok"},
        {{{"line-height", "2"}}, "ok"},
        {{{"line-height", "120%"}}, "ok"},
        {{{"line-height", "12pt"}}, "ok"},
        {{{"line-height", "0pt"}},
         kPrefix + "line-height: Length(Length(0pt)) - Line height 0 must be positive" + kLineHeightHint},
        {{{"line-height", "-10%"}},
         kPrefix + "line-height: Percentage(Percentage(-10%)) - Line height percentage -10% must be positive "
                   "Suggestion: Use a positive percentage (e.g., 150%)"},
        {{{"line-height", "-7%"}},
         kPrefix + "line-height: Percentage(Percentage(-7.000000000000001%)) - Line height percentage "
                   "-7.000000000000001% must be positive Suggestion: Use a positive percentage (e.g., 150%)"},
        {{{"line-height", "0.0"}},
         kPrefix + "line-height: Number(0.0) - Line height multiplier 0 must be positive Suggestion: Use a positive "
                   "number (e.g., 1.5 for 150% of font size)"},
        {{{"line-height", "0"}},
         kPrefix + "line-height: Integer(0) - Line height multiplier 0 must be positive Suggestion: Use a positive "
                   "number (e.g., 1.5 for 150% of font size)"},
        {{{"line-height", "-nan"}},
         kPrefix + "line-height: Number(NaN) - Line height multiplier NaN must be positive Suggestion: Use a "
                   "positive number (e.g., 1.5 for 150% of font size)"},
        {{{"line-height", "big"}}, kPrefix + "line-height: String(\"big\") - Invalid line-height value" + kLineHeightHint},
        {{{"line-height", "larger"}},
         kPrefix + "line-height: String(\"larger\") - Invalid line-height value" + kLineHeightHint},
        {{{"line-height", "1em"}},
         "ok"},
        {{{"line-height", "calc(1pt+1pt)"}},
         kPrefix + "line-height: Expression(Add(Literal(Length(1pt)), Literal(Length(1pt)))) - Invalid "
                   "line-height value" + kLineHeightHint},
        {{{"font", "12pt/0 serif"}},
         kPrefix + "line-height: Number(0.0) - Line height multiplier 0 must be positive Suggestion: Use a positive "
                   "number (e.g., 1.5 for 150% of font size)"},
        // The smallest failing id is reported, whatever the attribute order.
        {{{"column-count", "0"}, {"text-align", "bogus"}},
         kPrefix + "column-count: Integer(0) - Value 0 is out of range (must be 1-255) Suggestion: Column count "
                   "must be between 1 and 255 columns"},
        {{{"text-align", "bogus"}, {"opacity", "2"}, {"column-count", "0"}},
         kPrefix + "column-count: Integer(0) - Value 0 is out of range (must be 1-255) Suggestion: Column count "
                   "must be between 1 and 255 columns"},
        {{{"opacity", "2"}, {"text-align", "bogus"}},
         kPrefix + "text-align: String(\"bogus\") - 'bogus' is not a valid value Suggestion: Use one of: " +
             kTextAlign},
        // Keywords and properties without rules are never reported.
        {{{"column-count", "inherit"}, {"text-align", "auto"}, {"font-size", "none"}, {"line-height", "inherit"}},
         "ok"},
        {{{"width", "abc"}, {"color", "nonsense"}}, "ok"},
    };
    for (const Case& c : cases) {
        std::string label;
        // The label lists each name="value" pair so a failing case can be identified in the
        // report.
        for (const Attribute& a : c.attributes) label += std::string(a.name) + "=\"" + std::string(a.value) + "\" ";
        EXPECT_EQ(validate(c.attributes), c.want) << label;
    }
}

TEST(ValidateProperties, OwnSlotsOnly) {
    PropertyList parent;
    parent.set(PropertyId::ColumnCount, PropertyValue::from_integer(0));
    PropertyList child(&parent);
    child.set(PropertyId::ColumnCount, PropertyValue::inherit());
    // The child's own ColumnCount is inherit, which is skipped. The parent's invalid 0 appears
    // only when the parent itself is validated, so validation reads a list's own slots and not
    // inherited ones.
    EXPECT_TRUE(validate_properties(child));
    EXPECT_FALSE(validate_properties(parent));
}

TEST(ValidateProperties, RuleHelpers) {
    ValidationRuleTable table;
    // add_rule appends to a property's rules rather than replacing them, so two calls leave two
    // rules in the slot indexed by the property id.
    add_rule(table, PropertyId::Width, {ValidationRule::Range{0, 1}});
    add_rule(table, PropertyId::Width, {ValidationRule::AllowedStrings{{"a"}}});
    EXPECT_EQ(table.rules[static_cast<int>(PropertyId::Width)].size(), 2u);

    // check_range reads a percentage as its fraction: 1.5 is outside 0–1, and the message quotes
    // 1.5 while the value's debug text shows 150%.
    auto r = check_range(PropertyId::Width, PropertyValue::from_percentage(1.5), 0, 1);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), (PropertyValidationError{"width", "Percentage(Percentage(150%))",
                                                  "Value 1.5 is out of range (must be 0-1)"}));
    // A length of 1000 thousandths is 1pt, which lies inside 0–1 and passes.
    EXPECT_TRUE(check_range(PropertyId::Width, PropertyValue::from_length(1000), 0, 1));

    // Without a suggestion the message stands alone; with one, " Suggestion: " and the text are
    // appended. The property name comes from the id, here "id".
    EXPECT_EQ(validation_error("m", std::nullopt, PropertyId::Id, PropertyValue::none()),
              (PropertyValidationError{"id", "None", "m"}));
    EXPECT_EQ(validation_error("m", "s", PropertyId::Id, PropertyValue::none()),
              (PropertyValidationError{"id", "None", "m Suggestion: s"}));
}

}  // namespace
}  // namespace korvo
