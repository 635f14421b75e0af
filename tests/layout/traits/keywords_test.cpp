/*
 * Checks the keyword readers: border styles from optional text, clear from a property list, break
 * values from one property value, and the three keep properties read together. Written texts must
 * match exactly in case and spacing. parse_border_style answers nothing for an unknown text, while
 * the other readers fall back to None, Auto or an automatic keep.
 */
#include "layout/traits/keywords.hpp"

#include <gtest/gtest.h>

#include "core/properties/attributes.hpp"

namespace korvo {
namespace {

TEST(Keywords, BorderStyle) {
    using B = BorderStyle;
    // Matching is exact: capitalised or space-led text gives nothing, as do empty text and no text
    // at all.
    const std::pair<std::optional<std::string_view>, std::optional<B>> cases[] = {
        {"none", B::None},     {"solid", B::Solid},   {"dashed", B::Dashed}, {"dotted", B::Dotted},
        {"double", B::Double}, {"groove", B::Groove}, {"ridge", B::Ridge},   {"inset", B::Inset},
        {"outset", B::Outset}, {"hidden", B::Hidden}, {"Solid", std::nullopt}, {" solid", std::nullopt},
        {"", std::nullopt},    {std::nullopt, std::nullopt},
    };
    for (const auto& [text, style] : cases) {
        SCOPED_TRACE(text ? std::string(*text) : "(no text)");
        EXPECT_EQ(parse_border_style(text), style);
    }
}

TEST(Keywords, Clear) {
    using C = ClearValue;
    // Both written texts and keyword codes are read. A text or code outside the five directions
    // gives None, as do a none value and an integer, even one equal to a code's number.
    const std::pair<PropertyValue, C> cases[] = {
        {PropertyValue::from_string("left"), C::Left},   {PropertyValue::from_string("right"), C::Right},
        {PropertyValue::from_string("both"), C::Both},   {PropertyValue::from_string("start"), C::Start},
        {PropertyValue::from_string("end"), C::End},     {PropertyValue::from_string("inside"), C::None},
        {PropertyValue::from_enum(66), C::Left},         {PropertyValue::from_enum(96), C::Right},
        {PropertyValue::from_enum(19), C::Both},         {PropertyValue::from_enum(104), C::Start},
        {PropertyValue::from_enum(45), C::End},          {PropertyValue::from_enum(86), C::None},
        {PropertyValue::from_enum(0), C::None},          {PropertyValue::none(), C::None},
        {PropertyValue::from_integer(66), C::None},
    };
    for (const auto& [value, clear] : cases) {
        SCOPED_TRACE(format_property_value(value));
        PropertyList list;
        list.set(PropertyId::Clear, value);
        EXPECT_EQ(parse_clear(list), clear);
    }
    // A list where clear is not set also reads as None.
    PropertyList unset;
    EXPECT_EQ(parse_clear(unset), C::None);
}

TEST(Keywords, BreakValue) {
    using B = BreakValue;
    // Values are built as written attributes. Capitalised Page, auto, the initial value and the
    // keyword code shown all read as Auto.
    const std::pair<PropertyValue, B> cases[] = {
        {attribute_value(PropertyId::BreakBefore, "always"), B::Always},
        {attribute_value(PropertyId::BreakBefore, "page"), B::Page},
        {attribute_value(PropertyId::BreakBefore, "column"), B::Column},
        {attribute_value(PropertyId::BreakBefore, "even-page"), B::EvenPage},
        {attribute_value(PropertyId::BreakBefore, "odd-page"), B::OddPage},
        {attribute_value(PropertyId::BreakAfter, "auto"), B::Auto},
        {attribute_value(PropertyId::BreakAfter, "Page"), B::Auto},
        {initial_value(PropertyId::BreakBefore), B::Auto},
        {PropertyValue::from_enum(2), B::Auto},
    };
    for (const auto& [value, brk] : cases) {
        SCOPED_TRACE(format_property_value(value));
        EXPECT_EQ(parse_break_value(value), brk);
    }
}

TEST(Keywords, Keeps) {
    // A written integer becomes an integer keep, and always and auto map to their own keeps.
    PropertyList written;
    written.set(PropertyId::KeepTogether, attribute_value(PropertyId::KeepTogether, "always"));
    written.set(PropertyId::KeepWithNext, attribute_value(PropertyId::KeepWithNext, "5"));
    written.set(PropertyId::KeepWithPrevious, attribute_value(PropertyId::KeepWithPrevious, "auto"));
    EXPECT_EQ(read_keeps(written), (Keeps{Keep::always(), Keep::integer(5), Keep::auto_keep()}));

    // Only the exact text always is recognised, so Always reads as auto. Integers are kept even at
    // the int minimum, but a number such as 5.0 is not taken as an integer keep and reads as auto.
    PropertyList other;
    other.set(PropertyId::KeepTogether, PropertyValue::from_string("Always"));
    other.set(PropertyId::KeepWithNext, PropertyValue::from_integer(-2147483647 - 1));
    other.set(PropertyId::KeepWithPrevious, PropertyValue::from_number(5.0));
    EXPECT_EQ(read_keeps(other), (Keeps{Keep::auto_keep(), Keep::integer(-2147483647 - 1), Keep::auto_keep()}));

    // With nothing set, read_keeps returns a default-constructed Keeps.
    PropertyList unset;
    EXPECT_EQ(read_keeps(unset), Keeps{});
}

}  // namespace
}  // namespace korvo
