/*
 * Pins down the property catalogue: exact name lookup, the numeric value of each id, the round
 * trip from every id to its name and back, which properties are inherited, and the initial values.
 * Ids run from 1 to kPropertyCount. PropertyId::None and ids past the end have empty names and are
 * not inherited. The initial values are checked one by one and as a count of value kinds over ids
 * 1 to 294.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/properties/property_id.hpp"

namespace korvo {
namespace {

// Lookup matches only exact names. A different case, surrounding spaces, an fo: prefix, an
// embedded NUL, a prefix or an extension of a real name, and the empty string all give
// PropertyId::None. "xml:lang" is accepted as a second spelling of xml-lang, but only in that
// exact case.
TEST(PropertyCatalogue, NameLookupIsExact) {
    struct Case {
        std::string_view name;
        PropertyId want;
    };
    const Case cases[] = {
        {"color", PropertyId::Color},
        {"absolute-position", PropertyId::AbsolutePosition},
        {"opacity", PropertyId::Opacity},
        {"x-alt-text", PropertyId::XAltText},
        {"linefeed-treatment", PropertyId::LinefeedTreatment},
        {"line-height", PropertyId::LineHeight},
        {"xml-lang", PropertyId::XmlLang},
        {"xml:lang", PropertyId::XmlLang},
        {"merge-ranges-across-index-key-references", PropertyId::MergeRangesAcrossIndexKeyReferences},
        {"Color", PropertyId::None},
        {"COLOR", PropertyId::None},
        {" color", PropertyId::None},
        {"color ", PropertyId::None},
        {"", PropertyId::None},
        {"fo:color", PropertyId::None},
        {"xml:Lang", PropertyId::None},
        {"colo", PropertyId::None},
        {"colour", PropertyId::None},
        {std::string_view("color\0", 6), PropertyId::None},
        {"merge-ranges-across-index-key-referencesx", PropertyId::None},
    };
    // The name is streamed as the failure label; for the case with the NUL, the label carries that
    // byte too.
    for (const Case& c : cases) {
        EXPECT_EQ(property_id_from_name(c.name), c.want) << c.name;
    }
}

// The numbers are a contract: an id is the property's position in the
// catalogue's list, validation reports the first failing property in id
// order (so the numbering decides which error a document with several bad
// values gets), and "Unknown property" names an id by its number.
TEST(PropertyCatalogue, IdsAreTheListPositions) {
    EXPECT_EQ(static_cast<int>(PropertyId::AbsolutePosition), 1);
    EXPECT_EQ(static_cast<int>(PropertyId::Color), 72);
    EXPECT_EQ(static_cast<int>(PropertyId::IndicateDestination), 123);
    EXPECT_EQ(static_cast<int>(PropertyId::IndexClass), 124);
    EXPECT_EQ(static_cast<int>(PropertyId::MediaUsage), 161);
    EXPECT_EQ(static_cast<int>(PropertyId::ReferenceOrientation), 197);
    EXPECT_EQ(static_cast<int>(PropertyId::RefIndexKey), 201);
    EXPECT_EQ(static_cast<int>(PropertyId::XmlLang), 268);
    EXPECT_EQ(static_cast<int>(PropertyId::ZIndex), 269);
    // The ids pinned here are not in alphabetical order (XWidowContentLimit follows ZIndex, and
    // Opacity comes last at 295), so a new property cannot be slotted in by name without
    // renumbering.
    EXPECT_EQ(static_cast<int>(PropertyId::XWidowContentLimit), 270);
    EXPECT_EQ(static_cast<int>(PropertyId::XAbbreviation), 294);
    EXPECT_EQ(static_cast<int>(PropertyId::Opacity), 295);
}

// ASSERT stops at the first id with an empty name, since the lookup check after it would then mean
// nothing.
TEST(PropertyCatalogue, EveryNameLooksUpToItsId) {
    for (int i = 1; i <= kPropertyCount; ++i) {
        const PropertyId id = static_cast<PropertyId>(i);
        ASSERT_FALSE(property_name(id).empty()) << i;
        EXPECT_EQ(property_id_from_name(property_name(id)), id) << property_name(id);
    }
}

// property_name gives the lowercase hyphenated form; property_debug_name gives the enumerator's
// spelling. Both give "" outside the catalogue, for None and for 296.
TEST(PropertyCatalogue, Names) {
    EXPECT_EQ(property_name(PropertyId::XBorderBeforeRadiusStart), "x-border-before-radius-start");
    EXPECT_EQ(property_debug_name(PropertyId::XBorderBeforeRadiusStart), "XBorderBeforeRadiusStart");
    EXPECT_EQ(property_debug_name(PropertyId::XmlLang), "XmlLang");
    EXPECT_EQ(property_debug_name(PropertyId::ZIndex), "ZIndex");
    EXPECT_EQ(property_debug_name(PropertyId::Opacity), "Opacity");
    EXPECT_EQ(property_name(PropertyId::None), "");
    EXPECT_EQ(property_debug_name(static_cast<PropertyId>(296)), "");
}

// Exactly these properties are inherited: property lists take a value from
// the parent's list for them alone.
TEST(PropertyCatalogue, InheritedSet) {
    // Listed in ascending id order, because found is filled by walking ids upward.
    const std::vector<PropertyId> inherited = {
        PropertyId::Color,       PropertyId::Direction,   PropertyId::FontFamily,    PropertyId::FontSize,
        PropertyId::FontStyle,   PropertyId::FontWeight,  PropertyId::LetterSpacing, PropertyId::LineHeight,
        PropertyId::TextAlign,   PropertyId::TextIndent,  PropertyId::Visibility,    PropertyId::WhiteSpace,
        PropertyId::WordSpacing, PropertyId::WritingMode,
    };
    std::vector<PropertyId> found;
    // The range starts at 0 and ends one past kPropertyCount, so None and the first id outside the
    // catalogue are also checked and must not be inherited.
    for (int i = 0; i <= kPropertyCount + 1; ++i) {
        if (is_inherited(static_cast<PropertyId>(i))) found.push_back(static_cast<PropertyId>(i));
    }
    EXPECT_EQ(found, inherited);
    // The font shorthand is not inherited even though its longhands are.
    EXPECT_FALSE(is_inherited(PropertyId::Font));
    EXPECT_FALSE(is_inherited(PropertyId::MarginTop));
    EXPECT_FALSE(is_inherited(PropertyId::Opacity));
}

TEST(PropertyCatalogue, InitialValues) {
    struct Case {
        PropertyId id;
        std::string want;
    };
    // The Enum numbers are the catalogue's own values and are checked as printed, not by name.
    const Case cases[] = {
        {PropertyId::FontSize, "Length(Length(12pt))"},
        {PropertyId::FontFamily, "String(\"serif\")"},
        {PropertyId::Color, "Color(Color(#000000))"},
        {PropertyId::BackgroundColor, "Color(Color(#00000000))"},
        {PropertyId::TextAlign, "Enum(126)"},
        {PropertyId::Orphans, "Integer(2)"},
        {PropertyId::Widows, "Integer(2)"},
        {PropertyId::MarginTop, "Length(Length(0pt))"},
        {PropertyId::Width, "Auto"},
        {PropertyId::BackgroundImage, "None"},
        {PropertyId::BorderTopWidth, "Length(Length(1pt))"},
        {PropertyId::ProvisionalDistanceBetweenStarts, "Length(Length(24pt))"},
        {PropertyId::IntrinsicScaleValue, "Integer(100)"},
        {PropertyId::Format, "String(\"1\")"},
        {PropertyId::HyphenationCharacter, "String(\"-\")"},
        {PropertyId::Id, "String(\"\")"},
        {PropertyId::XAbbreviation, "String(\"\")"},
        {PropertyId::AbsolutePosition, "Enum(9)"},
        {PropertyId::TargetPresentationContext, "Enum(137)"},
        {PropertyId::WrapOption, "Enum(139)"},
        {PropertyId::XBorderRadius, "Auto"},
        {PropertyId::XBorderAfterEndRadius, "Length(Length(0pt))"},
        {PropertyId::Opacity, "Auto"},
    };
    // Each value is formatted to text so a mismatch shows the kind and the value.
    for (const Case& c : cases) {
        EXPECT_EQ(format_property_value(initial_value(c.id)), c.want) << property_name(c.id);
    }
}

// The kind counts add up to 294 (34 + 11 + 60 + 11 + 15 + 37 + 126), so every id from 1 to 294 has
// one of these seven kinds. Opacity, id 295, is outside the loop.
TEST(PropertyCatalogue, InitialValueKindsAddUp) {
    // The array has 16 slots, one for each Kind value used as an index; kinds with no initial
    // value stay at zero.
    int counts[16] = {};
    for (int i = 1; i <= 294; ++i) ++counts[static_cast<int>(initial_value(static_cast<PropertyId>(i)).kind())];
    using K = PropertyValue::Kind;
    EXPECT_EQ(counts[static_cast<int>(K::Auto)], 34);
    EXPECT_EQ(counts[static_cast<int>(K::None)], 11);
    EXPECT_EQ(counts[static_cast<int>(K::Length)], 60);
    EXPECT_EQ(counts[static_cast<int>(K::Color)], 11);
    EXPECT_EQ(counts[static_cast<int>(K::Integer)], 15);
    EXPECT_EQ(counts[static_cast<int>(K::String)], 37);
    EXPECT_EQ(counts[static_cast<int>(K::Enum)], 126);
}

}  // namespace
}  // namespace korvo
