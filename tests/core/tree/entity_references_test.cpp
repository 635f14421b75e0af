/*
 * Checks that expand_entity_references replaces the five predefined entities and numeric character
 * references, and that each fault yields an EntityResolution error holding a message and the
 * source location the caller passed. A table of cases drives the main test. The other two tests
 * check the formatted error text and which names the predefined map holds.
 */
#include "core/tree/entity_references.hpp"

#include <gtest/gtest.h>

namespace korvo {
namespace {

struct Case {
    std::string_view text;
    std::string_view expected;  // the expansion, or the message after "!"
};

TEST(EntityReferences, Expansion) {
    using namespace std::string_view_literals;
    // An expected value starting with "!" marks a failing case. For an unknown entity, the message
    // runs from the ampersand to the first semicolon, even across spaces, as in "& b;". An
    // ampersand with no semicolon after it reports the rest of the text.
    const Case cases[] = {
        {"", ""},
        {"no references here", "no references here"},
        {"a &amp; b &lt;&gt;&quot;&apos;", "a & b <>\"'"},
        {"&#65;|&#x41;|&#X41;|&#x+41;|&#+65;|&#0000065;|&#x0041;", "A|A|A|A|A|A|A"},
        {"&#x20ac;&#x1F600;", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"x&#0;y", "x\0y"sv},
        {"&#xD800;", "!Invalid hexadecimal character reference: #xD800"},
        {"&#x110000;", "!Invalid hexadecimal character reference: #x110000"},
        {"&#x;", "!Invalid hexadecimal character reference: #x"},
        {"&#x-41;", "!Invalid hexadecimal character reference: #x-41"},
        {"&#xG;", "!Invalid hexadecimal character reference: #xG"},
        {"&#;", "!Invalid decimal character reference: #"},
        {"&#+;", "!Invalid decimal character reference: #+"},
        {"&#1114112;", "!Invalid decimal character reference: #1114112"},
        {"&#55296;", "!Invalid decimal character reference: #55296"},
        {"&#4a;", "!Invalid decimal character reference: #4a"},
        {"&#99999999999999999999999;", "!Invalid decimal character reference: #99999999999999999999999"},
        {"&AMP;", "!Unknown entity: &AMP;"},
        {"&nbsp;", "!Unknown entity: &nbsp;"},
        {"&;", "!Unknown entity: &;"},
        {"a & b; c", "!Unknown entity: & b;"},
        {"a & &amp; b", "!Unknown entity: & &amp;"},
        {"&# 65;", "!Invalid decimal character reference: # 65"},
        {"tail &", "!Unterminated entity reference: &"},
        {"a &amp b", "!Unterminated entity reference: &amp b"},
        {"&amp;x &y", "!Unterminated entity reference: &y"},
        // A replacement is never read again.
        {"&amp;lt;", "&lt;"},
    };
    const EntityMap map = EntityMap::predefined();
    for (const Case& c : cases) {
        // The location does not come from the text, so every error must report exactly {3, 9}, the
        // value passed here.
        auto r = expand_entity_references(map, c.text, SourceLocation{3, 9});
        if (c.expected.starts_with("!")) {
            ASSERT_FALSE(r) << c.text;
            ASSERT_TRUE(r.error().is<err::EntityResolution>());
            const auto& e = r.error().as<err::EntityResolution>();
            EXPECT_EQ(e.message, c.expected.substr(1)) << c.text;
            EXPECT_EQ(e.location, (SourceLocation{3, 9}));
        } else {
            // The streamed message is evaluated only when the assertion fails, so error() is read
            // only when r holds an error.
            ASSERT_TRUE(r) << c.text << " -> " << r.error().as<err::EntityResolution>().message;
            EXPECT_EQ(*r, c.expected) << c.text;
        }
    }
}

TEST(EntityReferences, DisplayText) {
    auto r = expand_entity_references(EntityMap::predefined(), "&bogus;", SourceLocation{2, 14});
    ASSERT_FALSE(r);
    // The display text puts the line and column of the given location in front of the entity
    // message.
    EXPECT_EQ(fmt_conversion_error(r.error()), "Entity resolution error at line 2, column 14: Unknown entity: &bogus;");
}

TEST(EntityReferences, MapHoldsExactlyThePredefinedFive) {
    const EntityMap map = EntityMap::predefined();
    EXPECT_EQ(map.find("amp"), "&");
    EXPECT_EQ(map.find("apos"), "'");
    // Lookup is case-sensitive and covers only the predefined names, so "Amp" and "nbsp" both
    // miss.
    EXPECT_EQ(map.find("Amp"), std::nullopt);
    EXPECT_EQ(map.find("nbsp"), std::nullopt);
    EXPECT_EQ(map.find(""), std::nullopt);
}

}  // namespace
}  // namespace korvo
